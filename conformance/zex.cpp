// zex FILE.com: runs a CP/M exerciser on the main processor of the Z80
// interpreter. The test board has no write protection and serves the two
// CP/M calls the exercisers use (C = 2 print E, C = 9 print the string at DE
// up to '$') through a small Z80 stub that hands C, D and E to an output port.
// At the end it prints the emulated T-states, the host seconds and the rate.
// Exit status: 0 when the program ended and printed no "ERROR".
#include "z80.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr u16 kLoadAddress = 0x0100;
constexpr u16 kBdosStub = 0xFF00;  // also the top of the program's stack
constexpr u8 kPortFunction = 0, kPortD = 1, kPortE = 2, kPortExit = 0xFF;
constexpr i32 kSliceTstates = 60000;
constexpr long long kTstateLimit = 200'000'000'000LL;  // bound on a program that never ends

u8 memory[0x10000];
u8 bdosD, bdosE;
bool finished;
std::string output;

void printChar(char ch) {
    std::putchar(ch);
    output += ch;
    if (ch == '\n') std::fflush(stdout);
}

void portOut(u8 port, u8 value) {
    if (port == kPortD) bdosD = value;
    else if (port == kPortE) bdosE = value;
    else if (port == kPortExit) finished = true;
    else if (port == kPortFunction) {
        if (value == 2) {
            printChar(char(bdosE));
        } else if (value == 9) {
            u16 a = u16(bdosD << 8 | bdosE);
            for (int n = 0; n < 0x10000 && memory[a] != '$'; ++n, a = u16(a + 1)) printChar(char(memory[a]));
        }
    }
}

void buildBoard() {
    // 0x0000: warm boot ends the run: OUT (0xFF),A; JR $
    const u8 boot[] = {0xD3, kPortExit, 0x18, 0xFE};
    std::memcpy(memory, boot, sizeof boot);
    // 0x0005: JP to the stub; 0x0006 holds the top of the program's memory.
    const u8 entry[] = {0xC3, u8(kBdosStub & 0xFF), u8(kBdosStub >> 8)};
    std::memcpy(memory + 5, entry, sizeof entry);
    // The stub: LD A,D; OUT (1),A; LD A,E; OUT (2),A; LD A,C; OUT (0),A; RET
    const u8 stub[] = {0x7A, 0xD3, kPortD, 0x7B, 0xD3, kPortE, 0x79, 0xD3, kPortFunction, 0xC9};
    std::memcpy(memory + kBdosStub, stub, sizeof stub);
}

bool loadProgram(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "zex: cannot open %s\n", path);
        return false;
    }
    constexpr size_t room = kBdosStub - kLoadAddress;
    size_t n = std::fread(memory + kLoadAddress, 1, room, f);
    bool tooLong = std::fgetc(f) != EOF;
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || n == 0) {
        std::fprintf(stderr, "zex: cannot read %s\n", path);
        return false;
    }
    if (tooLong) {
        std::fprintf(stderr, "zex: %s is larger than %zu bytes\n", path, room);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "zex: usage: zex FILE.com\n");
        return 2;
    }
    ResetZ80Interpreter();
    buildBoard();
    if (!loadProgram(argv[1])) return 1;

    static const IRQslice slices[] = {{kSliceTstates, 0}, {0, 0}};
    z80MainMemory = memory;
    ROMBoundary = 0;
    z80PortOut = portOut;
    IRQsequence = slices;
    PowerUpZ80();
    mainZ80.regPC = kLoadAddress;

    long long calls = 0;
    auto start = std::chrono::steady_clock::now();
    while (!finished && calls * kSliceTstates < kTstateLimit) {
        RunZ80();
        ++calls;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long long tstates = calls * kSliceTstates - mainZ80.savedTstates;

    std::printf("\n%lld T-states, %.3f host seconds, %.0f million T-states per host second\n", tstates,
                seconds, seconds > 0 ? tstates / seconds / 1e6 : 0.0);
    if (!finished) {
        std::fprintf(stderr, "zex: %s did not end within %lld T-states\n", argv[1], kTstateLimit);
        return 1;
    }
    return output.find("ERROR") == std::string::npos ? 0 : 1;
}
