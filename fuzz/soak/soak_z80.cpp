// Soak of the Z80 interpreter, both instances, on a permissive board: random
// 64 KB spaces, a random ROM boundary and palette window, ports that answer
// random bytes, the two CALL breakpoints somewhere in the image.
//   z80-main   one RunZ80 per frame over a four-slice list with interrupts
//   z80-sound  one frame's worth of sound slices (23 of 2593 T-states)
#include <iterator>
#include <vector>

#include "soak.h"
#include "z80.h"

namespace {

std::vector<u8> mainMemory(0x10000), soundMemory(0x10000);
IRQslice slices[5];
u8 portValue;

u8 portIn(u8) { return portValue; }
void portOut(u8, u8 value) { portValue = u8(value * 5 + 1); }
void paletteWrite(u16, u8) {}

void powerOnMain(SoakRandom& random)
{
    ResetZ80Interpreter();
    random.fill(mainMemory.data(), mainMemory.size());
    z80MainMemory = mainMemory.data();
    ROMBoundary = u16(random.next());
    ColourBase = u16(random.next());
    ColourSize = u16(random.below(2) ? 0xFF00 : 0xFFC0);
    for (int i = 0; i < 4; ++i)
        slices[i] = {u16(1 + random.below(20000)), u16(random.below(2) ? random.next() : 0)};
    slices[4] = {0, 0};
    IRQsequence = slices;
    Breakpoint1 = mainMemory.data() + random.below(0x10000);
    Breakpoint2 = mainMemory.data() + random.below(0x10000);
    z80PortIn = portIn;
    z80PortOut = portOut;
    z80PaletteWrite = paletteWrite;
    PowerUpZ80();
    mainZ80.regPC = u16(random.next());
}

void frameMain(SoakRandom& random)
{
    portValue = u8(random.next());
    RunZ80();
}

void powerOnSound(SoakRandom& random)
{
    ResetZ80Interpreter();
    random.fill(soundMemory.data(), soundMemory.size());
    z80SoundMemory = soundMemory.data();
    PowerUpSoundZ80();
    soundZ80.regPC = u16(random.next());
}

void frameSound(SoakRandom&)
{
    for (int slice = 0; slice < 23; ++slice)
        RunSoundZ80();
}

const SoakSubject kSubjects[] = {
    {"z80-main", powerOnMain, frameMain},
    {"z80-sound", powerOnSound, frameSound},
};

}  // namespace

int main(int argc, char** argv) { return soakMain(argc, argv, kSubjects, std::size(kSubjects)); }
