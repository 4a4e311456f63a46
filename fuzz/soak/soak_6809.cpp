// Soak of the 6809 and 6800/6803 interpreters on a permissive board: random
// main and sound images, a bank switch at 0xC000 that maps any bank of the
// image under 0x0000-0x5FFF, every other I/O write stored, the interrupt PIAs
// and the video counter in RAM where the program may scribble on them.
//   6809  Run6809 once per frame (exit on line 0)
//   6800  the 6809 boards' sound processor: 800 samples a frame, a command now and then
//   6803  the 6803 board's mode: the queue in RAM, the port trap, the NMI
#include <cstring>
#include <iterator>

#include "cpu6800.h"
#include "cpu6809.h"
#include "soak.h"

namespace {

constexpr uint16_t kScanLine = 0xCB00;
constexpr size_t kBankBytes = 0x6000;
constexpr size_t kBanks = (RAMSize - 0x10000) / kBankBytes;

void storeWrite(uint16_t address, uint8_t value) { RAM[address] = value; }

void bankSwitch(uint16_t, uint8_t value)
{
    uint8_t* base = RAM + 0x10000 + (value % kBanks) * kBankBytes;
    for (int block = 0; block < 12; ++block)
        bus6809.blockBase[block] = value == 0 ? RAM : base;
}

void powerOn6809(SoakRandom& random)
{
    ClearMachineMemory();
    PowerOn6809();
    PowerOn6800();
    random.fill(RAM, RAMSize);
    for (auto& handler : bus6809.DeviceHandler)
        handler = storeWrite;
    bus6809.DeviceHandler[0] = bankSwitch;
    bus6809.ScanLine = RAM + kScanLine;
    bus6809.InterruptPIA = RAM + 0xC80C;
    bus6809.InterruptPIA2 = RAM + 0xC80E;
    bus6809.FrameExit[0] = 1;
    cpu6809.regSP = uint16_t(random.next());
    Rebase6809(uint16_t(RAM[0xFFFE] << 8 | RAM[0xFFFF]));
}

void frame6809(SoakRandom&) { Run6809(); }

// Both sound modes share the image: random SRAM, power-on at the first call.
void powerOnSound(SoakRandom& random, int32_t trap)
{
    ClearMachineMemory();
    PowerOn6809();
    PowerOn6800();
    random.fill(SRAM, SRAMSize);
    random.fill(RAM, RAMSize);
    cpu6800.trap = trap;
    cpu6800.sregPC = 0;
}

uint8_t commandRegister;
void portTrap() {}

void powerOn6800(SoakRandom& random) { powerOnSound(random, -1); }

void powerOn6803(SoakRandom& random)
{
    powerOnSound(random, 0x0003);
    sound6803.PortTrap = portTrap;
    sound6803.CommandRegister = &commandRegister;
}

void soundFrame(SoakRandom& random)
{
    if (random.below(4) == 0)
        cpu6800.SoundIndex = uint8_t(random.below(64));
    if (random.below(4) == 0)
        cpu6800.AltSoundIndex = uint8_t(random.below(64));
    for (int sample = 0; sample < 800; ++sample)
        Run6800();
}

void frame6803(SoakRandom& random)
{
    if (random.below(2) == 0)
        Interrupt6800(0xFFFC);
    soundFrame(random);
}

const SoakSubject kSubjects[] = {
    {"6809", powerOn6809, frame6809},
    {"6800", powerOn6800, soundFrame},
    {"6803", powerOn6803, frame6803},
};

}  // namespace

int main(int argc, char** argv) { return soakMain(argc, argv, kSubjects, std::size(kSubjects)); }
