// VORQS's archive "Vorq.sr": our own T-11 test program, its graphics ROMs and
// the samples of its sound table (see Brax/BraxVorq/testing/VorqTestProgram.h).
#include "VorqTestProgram.h"
#include "demo_disc.h"

DEMO_DISC_CONTENT(vorq)
{
    for (const vorqtest::ArchiveMember& member : vorqtest::vorqTestArchive())
        disc.archive("Vorq.sr").add(member.name, member.bytes, member.channels, member.rate, member.bits);
}
