// Input and output ports of the Z80 games: two windows of plain bytes in the
// Z80 space, plus the ports with side effects (the sound-command echo and
// log, game 11's analog multiplexer, lamps and music latch, game 12's sample
// command).
#include <cstring>

#include "board_state.h"
#include "boardsz80.h"
#include "machine_memory.h"

uint8_t QivGossinLamp[5];
uint8_t QivMusic;

namespace {

constexpr int kSoundEcho = 7;      // input port: read-once copy of output 0x1C
constexpr int kSoundCommand = 0x1C;
constexpr int kQivSteering = 0x10;  // input bytes kept by the game interface
constexpr int kQivGas = 0x11;
constexpr int kQivMultiplexed = 2;  // input port 2: steering or gas by output 4 bit 7
constexpr int kQivControl = 4;      // output port 4: lamps and music
constexpr int kSkelmorSoundPort = 6;
constexpr int kSkelmorSoundOut = 0x5BB;  // address after the OUT (6),A at 0x05B9
constexpr int kSkelmorSoundCode = 0xE61D;

uint8_t& inputPort(int n) { return RAM[PORT_IN_BASE + n]; }
uint8_t& outputPort(int n) { return RAM[PORT_OUT_BASE + n]; }

void qivControl(uint8_t value) {
    if (value & 0x10) {
        const int lamp = value & 7;
        if (!(value & 0x20) && lamp < 5) QivGossinLamp[4 - lamp] = (value & 0x08) ? 0 : 32;
    } else {
        QivMusic = uint8_t((value & 0x0F) | 0x10);
    }
}

// Every command write logs the three data ports, up to 255 entries.
void logSoundCommand() {
    uint8_t& count = RAM[SOUND_BUFFER];
    for (int port = kSoundCommand + 1; port <= kSoundCommand + 3; ++port) {
        if (count == 255) return;
        ++count;
        RAM[SOUND_BUFFER + count] = outputPort(port);
    }
}

}  // namespace

uint8_t PORTIN(int port) {
    const int p = port & 0xFF;
    if (boardsz80::thisGame == 9) return 0;
    if (boardsz80::thisGame == 11) {
        inputPort(kQivMultiplexed) = (outputPort(kQivControl) & 0x80)
                                         ? uint8_t(inputPort(kQivSteering) + 0x74)
                                         : inputPort(kQivGas);
    }
    const uint8_t v = inputPort(p);
    if (p == kSoundEcho) inputPort(kSoundEcho) = 0;
    return v;
}

void PORTOUT(uint8_t port, uint8_t value) {
    if (boardsz80::thisGame == 9) {
        ZeltHarwinPORTOUT(port, value);
        return;
    }
    // tempPC is the address after the most recent OUT (n),A, whichever OUT
    // form reaches this port now.
    if (boardsz80::thisGame == 12 && port == kSkelmorSoundPort && tempPC == RAM + kSkelmorSoundOut) {
        SkelmorSoundCommand(RAM[kSkelmorSoundCode]);
        return;
    }
    outputPort(port) = value;
    if (port == kSoundCommand) {
        inputPort(kSoundEcho) = value;
        logSoundCommand();
    } else if (port == kQivControl && boardsz80::thisGame == 11) {
        qivControl(value);
    }
}

void boardsz80::resetPorts() {
    std::memset(QivGossinLamp, 0, sizeof QivGossinLamp);
    QivMusic = 0;
}
