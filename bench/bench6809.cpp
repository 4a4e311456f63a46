// Speed of the 6809 and 6800 interpreters on fixed workloads (run from a
// Release build): a branchy 6809 program with subroutines, stack work,
// indexed stores, I/O-page writes through a handler and a video interrupt,
// and a 6800 sound program writing a waveform to its converter cell.
//
// Prints emulated cycles per host second for each, the host time of one
// 16,640-cycle 6809 frame and of one second of 6800 sound, measured in
// processor time of the running thread.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "cpu6800.h"
#include "cpu6809.h"
#include "encode6800.h"
#include "encode6809.h"

namespace {

// Processor time of this thread, so that other work on the host does not
// count against the interpreters.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock>;
    static time_point now()
    {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(duration(ts.tv_sec * 1000000000LL + ts.tv_nsec));
    }
};

void storeWrite(uint16_t address, uint8_t value) { RAM[address] = value; }

void load6809Workload()
{
    encoder::Asm6809 a(0xD000);
    a("LDS #$BF00");
    a("LDX #$0400");
    a("LDY #0");
    a("LDD #$ACE1");
    a("STD $0100");
    a("ANDCC #$EF");
    a.label("loop");
    a("LDD $0100");  // 16-bit shift register as the data source
    a("ASLB");
    a("ROLA");
    a("BCC nofeed");
    a("EORB #$2D");
    a.label("nofeed");
    a("STD $0100");
    a("ANDA #$3F");
    a("STA ,X+");
    a("CMPX #$8000");
    a("BNE inrange");
    a("LDX #$0400");
    a.label("inrange");
    a("BSR adjust");
    a("LDB -1,X");
    a("BITB #1");
    a("BEQ even");
    a("LEAU 2,U");
    a("CMPU #$2000");
    a("BLO even");
    a("LDU #0");
    a.label("even");
    a("LEAY 1,Y");
    a("TFR Y,D");
    a("ANDB #$0F");
    a("BNE loop");
    a("STA $C000");  // a palette write through the handler every 16 passes
    a("LBRA loop");
    a.label("adjust");
    a("PSHS A,B");
    a("LDA ,X");
    a("ADDA #3");
    a("DAA");
    a("STA ,X");
    a("PULS A,B,PC");
    a.label("irq");
    a("INC $0300");
    a("RTI");
    a.loadInto(RAM);
    RAM[0xFFF8] = uint8_t(a.address("irq") >> 8);
    RAM[0xFFF9] = uint8_t(a.address("irq"));

    PowerOn6809();
    for (auto& h : bus6809.DeviceHandler)
        h = storeWrite;
    bus6809.ScanLine = RAM + 0xCB00;
    bus6809.InterruptPIA = RAM + 0xC80C;
    bus6809.InterruptPIA2 = RAM + 0xC80E;
    RAM[0xC80D] = 0x01;  // interrupt at line 0
    bus6809.FrameExit[0] = 1;
    cpu6809.regFI = 0x50;
    Rebase6809(0xD000);
}

void load6800Workload()
{
    encoder::Asm6800 a(0xF000);
    a.label("reset");
    a("LDS #$007F");
    a("CLRA");
    a("LDAB #$40");
    a.label("wave");
    a("ADDA #3");  // saw tooth
    a("STAA $0400");
    a("DECB");
    a("BNE hold");
    a("LDAB #$40");
    a("LDAA $0401");  // toggle the speech bit every 64 steps
    a("EORA #8");
    a("STAA $0401");
    a("LDAA $0400");
    a.label("hold");
    a("LDX #3");
    a.label("delay");
    a("DEX");
    a("BNE delay");
    a("BSR tick");
    a("BRA wave");
    a.label("tick");
    a("INC $0010");
    a("RTS");
    a.label("command");
    a("LDAA $0402");
    a("STAA $0011");
    a("RTI");
    a.loadInto(SRAM);
    SRAM[0xFFFE] = uint8_t(a.address("reset") >> 8);
    SRAM[0xFFFF] = uint8_t(a.address("reset"));
    SRAM[0xFFF8] = uint8_t(a.address("command") >> 8);
    SRAM[0xFFF9] = uint8_t(a.address("command"));
    PowerOn6800();
}

}  // namespace

int main()
{
    ClearMachineMemory();
    load6809Workload();
    constexpr int frames = 20000;
    Run6809();  // warm up
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i)
        Run6809();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    double cycles = double(frames) * 16640;
    std::printf("6809: %.1f million emulated cycles per second; one 16,640-cycle frame: %.2f us\n",
                cycles / seconds / 1e6, seconds / frames * 1e6);

    load6800Workload();
    constexpr int samples = 48000 * 20;
    long long sum = 0;
    start = Clock::now();
    for (int i = 0; i < samples; ++i) {
        if (i % 4800 == 0)
            cpu6800.SoundIndex = uint8_t(i / 4800 % 63);
        sum += Run6800();
    }
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("6800: %.1f million emulated cycles per second; one second of sound (48,000 calls): %.2f ms\n",
                double(samples) * 149 / 8 / seconds / 1e6, seconds / (samples / 48000) * 1e3);
    std::printf("(checksums %u %lld)\n", unsigned(RAM[0x0300]), sum);
    return 0;
}
