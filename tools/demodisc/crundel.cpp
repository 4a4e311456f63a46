// CRUNDEL's archive "Crund.sr": our own TMS34010 test program, its graphics
// ROM and the samples it plays (see Brax/BraxCrund/testing/CrundTestProgram.h).
#include "CrundTestProgram.h"
#include "demo_disc.h"

DEMO_DISC_CONTENT(crundel)
{
    for (const crundtest::ArchiveMember& member : crundtest::crundTestArchive())
        disc.archive("Crund.sr").add(member.name, member.bytes, member.channels, member.rate, member.bits);
}
