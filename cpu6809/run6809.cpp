// Run loop of the 6809 interpreter: slices of 256 cycles, the video counter,
// the interrupt line and the frame exits; plus power-on and PostByte.
#include <cstdio>
#include <cstring>

#include "core6809.h"
#include "ops6809.h"

CPU6809State cpu6809;
Board6809Bus bus6809;

namespace {

using core6809::Core;

// Stand-ins the power-on binding points at until a board binds its own.
uint8_t idleScanLine;
uint8_t idlePIA[2];

void ignoreWrite(uint16_t, uint8_t) {}

// The line fires at 240 or 0 on the first PIA side, or every 64 lines on
// the second side when the first is disabled.
bool interruptLineFires(uint8_t line)
{
    uint8_t cra = bus6809.InterruptPIA[1];
    if (cra & 1)
        return line == ((cra & 2) ? 240 : 0);
    uint8_t crb = bus6809.InterruptPIA2[1];
    if ((crb & 1) && (line & 31) == 0)
        return ((line >> 5) & 1) == ((crb >> 1) & 1);
    return false;
}

// Returns true when the boundary lands on an exit line.
bool sliceBoundary(Core& c)
{
    c.count += 256;
    c.freeSteps = 0;
    uint8_t line = uint8_t(*bus6809.ScanLine + bus6809.ScanStep);
    // Every other wrap repeats line 252, so a frame is one slice longer
    // than the counter's 256 lines need.
    if (line == 0) {
        cpu6809.repeatFC ^= 1;
        if (cpu6809.repeatFC)
            line = 252;
    }
    *bus6809.ScanLine = line;
    if ((line & 15) == 0 && interruptLineFires(line)) {
        if (c.fi & 0x10) {
            cpu6809.MISSED_INTERRUPT = 255;
        } else {
            cpu6809.MISSED_INTERRUPT = 0;
            c.acceptInterrupt();
        }
    }
    return bus6809.FrameExit[line] != 0;
}

}  // namespace

void Run6809()
{
    Core c;
    c.load();
    for (int slices = 1;; ++slices) {
        core6809::ExecuteSlice(c);
        if (sliceBoundary(c))
            break;
        // Without a reachable exit line the call would never return.
        if (slices >= Run6809SliceLimit) {
            std::printf("Run6809: no exit line reached in %d slices, returning\n", slices);
            break;
        }
    }
    c.store();
}

uint16_t PostByte()
{
    Core c;
    c.load();
    unsigned ticks;
    uint16_t ea = c.indexed(ticks);
    cpu6809.PostByteTicks = ticks;
    c.store();
    return ea;
}

void Rebase6809(uint16_t pc)
{
    cpu6809.asmBasePC = bus6809.blockBase[pc >> 11];
    cpu6809.regPC = cpu6809.asmBasePC + pc;
}

uint16_t Current6809PC() { return uint16_t(cpu6809.regPC - cpu6809.asmBasePC); }

// The interpreter starts the program in its power-on state.
[[maybe_unused]] const bool poweredOnAtStart = (PowerOn6809(), true);

void PowerOn6809()
{
    std::memset(&cpu6809, 0, sizeof cpu6809);
    cpu6809.regFI = 0x50;
    for (auto& base : bus6809.blockBase)
        base = RAM;
    for (auto& handler : bus6809.DeviceHandler)
        handler = ignoreWrite;
    bus6809.VideoBase = RAM;
    idleScanLine = 0;
    idlePIA[0] = idlePIA[1] = 0;
    bus6809.ScanLine = &idleScanLine;
    bus6809.ScanStep = 4;
    bus6809.InterruptPIA = idlePIA;
    bus6809.InterruptPIA2 = idlePIA;
    std::memset(bus6809.FrameExit, 0, sizeof bus6809.FrameExit);
    bus6809.RestartOrder = nullptr;
    bus6809.RestartBase = -1;
    Rebase6809(0);
}
