// The run loop of the 6809 interpreter: slices, video counter, frame exits,
// the interrupt line and its delivery points, waiting instructions, memory
// routing through the handlers, re-basing and the restart list.
#include <algorithm>
#include <cstring>

#include "fixture6809.h"

namespace test6809 {
namespace {

constexpr uint16_t Handler = 0x3000;  // interrupt handler address (vector 0xFFF8)

class Run6809Test : public Board6809 {
protected:
    void SetUp() override
    {
        Board6809::SetUp();
        setWord(0xFFF8, Handler);
        RAM[Handler] = 0x3B;  // RTI
    }
    uint8_t& line() { return RAM[ScanLineAddress]; }
    uint8_t& cra() { return RAM[0xC80D]; }
    uint8_t& crb() { return RAM[0xC80F]; }
    void exitsAt(std::initializer_list<int> lines)
    {
        std::memset(bus6809.FrameExit, 0, sizeof bus6809.FrameExit);
        for (int l : lines)
            bus6809.FrameExit[l] = 1;
    }
    // Cycles executed by one call: slices x 256 + COUNT before - COUNT after.
    int slicesOfCall()
    {
        int32_t before = cpu6809.COUNT;
        uint16_t x0 = cpu6809.regX;
        Run6809();
        // The loop below is LEAX 1,X (5) and BRA (3): X counts iterations.
        int executed = (cpu6809.regX - x0) * 8 - (pc() == Origin + 2 ? 3 : 0) +
                       (pcBefore_ == Origin + 2 ? 3 : 0);
        pcBefore_ = pc();
        int32_t total = executed - before + cpu6809.COUNT;
        EXPECT_EQ(total % 256, 0);
        return total / 256;
    }
    uint16_t pcBefore_ = Origin;
};

TEST_F(Run6809Test, VideoCounterRepeatsLine252EveryFrame)
{
    program({"BRA *"});
    bus6809.ScanStep = 4;
    std::vector<int> seen;
    for (int i = 0; i < 130; ++i) {
        step();
        seen.push_back(line());
    }
    // 4, 8, ... 248, 252, 252, 0, and the same again.
    for (int frame = 0; frame < 2; ++frame) {
        for (int i = 0; i < 63; ++i)
            EXPECT_EQ(seen[frame * 65 + i], 4 * (i + 1));
        EXPECT_EQ(seen[frame * 65 + 63], 252);
        EXPECT_EQ(seen[frame * 65 + 64], 0);
    }
    EXPECT_EQ(cpu6809.repeatFC, 0);
}

TEST_F(Run6809Test, FrameLengthsAtScanStepFourAndTwo)
{
    struct Length {
        uint8_t scanStep;
        int slices;
    };
    for (const Length& l : {Length{4, 65}, Length{2, 130}}) {
        SCOPED_TRACE(int(l.scanStep));
        SetUp();
        program({"LEAX 1,X", "BRA -4"});
        pcBefore_ = Origin;
        bus6809.ScanStep = l.scanStep;
        exitsAt({0});
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(slicesOfCall(), l.slices);
            EXPECT_EQ(line(), 0);
        }
    }
}

TEST_F(Run6809Test, RunBetweenTwoExitLinesContainingTheWrapIsOneSliceLonger)
{
    program({"LEAX 1,X", "BRA -4"});
    exitsAt({0x00, 0x80});
    slicesOfCall();  // reach line 0x80 from 0
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(slicesOfCall(), 33);
        EXPECT_EQ(line(), 0x00);
        EXPECT_EQ(slicesOfCall(), 32);
        EXPECT_EQ(line(), 0x80);
    }
}

void chargeThousand(uint16_t, uint8_t) { cpu6809.COUNT = -1000; }

TEST_F(Run6809Test, ChargedCyclesRunBoundariesBackToBack)
{
    bus6809.DeviceHandler[0] = chargeThousand;
    program({"STA $C000", "LDA #1"});
    cpu6809.regD = 0x5500;
    exitsAt({16});
    cpu6809.COUNT = 5;  // STA extended leaves exactly 0
    Run6809();
    // -744, -488, -232, 24: four lines without an instruction between them.
    EXPECT_EQ(cpu6809.COUNT, 24);
    EXPECT_EQ(line(), 16);
    EXPECT_EQ(pc(), Origin + 3);
    EXPECT_EQ(cpu6809.regD, 0x5500);
}

void chargeLargeBlit(uint16_t, uint8_t) { cpu6809.COUNT -= 40000; }

// A charge beyond 16 bits neither wraps nor is lost.
TEST_F(Run6809Test, LargeChargeKeepsItsSign)
{
    bus6809.DeviceHandler[0] = chargeLargeBlit;
    program({"STA $C000"});
    cpu6809.COUNT = 5;
    exitsAt({4});
    Run6809();
    EXPECT_EQ(cpu6809.COUNT, -40000 + 256);
    int boundaries = 1;
    std::fill(std::begin(bus6809.FrameExit), std::end(bus6809.FrameExit), 1);
    while (cpu6809.COUNT < 0) {
        Run6809();
        ++boundaries;
    }
    EXPECT_EQ(boundaries, 157);  // 40000 / 256 rounded up
    EXPECT_EQ(pc(), Origin + 3);
}

struct LineCase {
    uint8_t cra, crb;
    std::vector<int> fires;
};

TEST_F(Run6809Test, InterruptLinePerControlRegister)
{
    const LineCase cases[] = {
        {0x01, 0x00, {0}},
        {0x03, 0x00, {240}},
        {0x00, 0x01, {0, 64, 128, 192}},
        {0x00, 0x03, {32, 96, 160, 224}},
        {0x01, 0x03, {0}},  // the first side wins; the second is not looked at
        {0x01, 0x01, {0}},  // so the 64-line interrupt never fires
        {0x02, 0x02, {}},
        {0x00, 0x00, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "CRA " << int(c.cra) << " CRB " << int(c.crb));
        std::vector<int> fired;
        for (int l = 0; l < 256; l += 4) {
            SetUp();
            program({"BRA *"});
            cra() = c.cra;
            crb() = c.crb;
            cpu6809.regFI = 0;
            line() = uint8_t(l - 4);
            cpu6809.repeatFC = l == 0 ? 1 : 0;
            step();
            ASSERT_EQ(line(), l);
            if (pc() == Handler)
                fired.push_back(l);
        }
        EXPECT_EQ(fired, c.fires);
    }
}

TEST_F(Run6809Test, AcceptancePushesEntireStateAndUsesTheVectorBlock)
{
    program({"BRA *"});
    setRegs(Regs{0xAA, 0xBB, 0x1111, 0x2222, 0x3333, 0x8000, 0x44, N | C});
    // Block 31 shows RAM 0x18000: the vector is read there.
    bus6809.blockBase[31] = RAM + 0x18000 - 0xF800;
    RAM[0x187F8] = 0x40;
    RAM[0x187F9] = 0x00;
    RAM[0x4000] = 0x12;
    cra() = 0x01;
    line() = 252;
    cpu6809.repeatFC = 1;
    exitsAt({0});
    int32_t before = cpu6809.COUNT = 0;
    Run6809();
    EXPECT_EQ(pc(), 0x4000);  // accepted before the return on the exit line
    EXPECT_EQ(cpu6809.COUNT, before - 3 + 256);  // acceptance costs nothing
    EXPECT_EQ(cpu6809.regSP, 0x8000 - 12);
    EXPECT_EQ(cpu6809.regFI, E | I | N | C);
    const uint8_t stacked[12] = {E | N | C, 0xAA, 0xBB, 0x44, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x10, 0x00};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(RAM[0x8000 - 12 + i], stacked[i]) << i;
}

TEST_F(Run6809Test, MissedInterruptWaitsForADeliveryPoint)
{
    program({"NOP", "TFR A,CC", "ANDCC #$EF", "NOP"});
    cpu6809.regFI = I;
    cpu6809.regD = 0x0000;
    cra() = 0x01;
    line() = 252;
    cpu6809.repeatFC = 1;
    step();  // the line fires at 0 with I set
    EXPECT_EQ(cpu6809.MISSED_INTERRUPT, 255);
    EXPECT_EQ(pc(), Origin + 1);
    cra() = 0;
    step();  // TFR A,CC clears I but is no delivery point
    EXPECT_EQ(cpu6809.regFI & I, 0);
    EXPECT_EQ(cpu6809.MISSED_INTERRUPT, 255);
    EXPECT_EQ(pc(), Origin + 3);
    EXPECT_EQ(step(), 3);  // ANDCC #$EF delivers at once, without cycles
    EXPECT_EQ(cpu6809.MISSED_INTERRUPT, 0);
    EXPECT_EQ(pc(), Handler);
    EXPECT_EQ(word(cpu6809.regSP + 10), Origin + 5);
}

// Clearing I outside a delivery point leaves the interrupt waiting.
TEST_F(Run6809Test, TransfersIntoCcAndCwaiDoNotDeliver)
{
    for (const char* code : {"TFR A,CC", "EXG A,CC", "CWAI #$EF"}) {
        SCOPED_TRACE(code);
        SetUp();
        program({code});
        cpu6809.regFI = I;
        cpu6809.regD = 0;
        cpu6809.MISSED_INTERRUPT = 255;
        step();
        EXPECT_EQ(cpu6809.regFI & I, 0);
        EXPECT_EQ(cpu6809.MISSED_INTERRUPT, 255);
        EXPECT_NE(pc(), Handler);
    }
}

// A line that fires with I clear accepts once and clears what was pending.
TEST_F(Run6809Test, LineWithIClearAlsoClearsThePendingInterrupt)
{
    program({"NOP"});
    cpu6809.regFI = 0;
    cpu6809.MISSED_INTERRUPT = 255;
    cra() = 0x01;
    line() = 252;
    cpu6809.repeatFC = 1;
    step();
    EXPECT_EQ(pc(), Handler);
    EXPECT_EQ(cpu6809.MISSED_INTERRUPT, 0);
    EXPECT_EQ(cpu6809.regSP, 0x8000 - 12);  // one state pushed
}

TEST_F(Run6809Test, PullsAndRtiDeliverPendingInterrupt)
{
    struct Delivery {
        const char* code;
        uint8_t stackedCC;
        bool delivers;
    };
    const Delivery cases[] = {
        {"PULS CC", 0x00, true},
        {"PULS CC", I, false},
        {"PULS A", 0x00, true},  // PULS without CC delivers too, once I is clear
        {"PULU A", 0x00, true},
        {"RTI", 0x00, true},
    };
    for (const Delivery& d : cases) {
        SCOPED_TRACE(d.code);
        SetUp();
        program({d.code});
        cpu6809.regFI = d.code[3] == 'S' && d.code[5] == 'C' ? I : 0;
        cpu6809.MISSED_INTERRUPT = 255;
        cpu6809.regSP = cpu6809.regU = 0x7000;
        RAM[0x7000] = d.stackedCC;
        setWord(0x7001, 0x2000);  // RTI's return address with E clear
        step();
        EXPECT_EQ(pc() == Handler, d.delivers);
        EXPECT_EQ(cpu6809.MISSED_INTERRUPT, d.delivers ? 0 : 255);
    }
}

// CWAI clears I but, like TFR or EXG into CC, delivers nothing itself.
TEST_F(Run6809Test, CwaiDoesNotDeliverAPendingInterrupt)
{
    program({"CWAI #$EF"});
    cpu6809.regFI = I;
    cpu6809.MISSED_INTERRUPT = 255;
    step();
    EXPECT_EQ(pc(), Origin);
    EXPECT_EQ(cpu6809.MISSED_INTERRUPT, 255);
    EXPECT_EQ(cpu6809.regFI & I, 0);
}

TEST_F(Run6809Test, SoftwareInterrupts)
{
    struct Swi {
        const char* code;
        uint16_t vector;
        int cycles;
        uint8_t mask;
    };
    for (const Swi& s : {Swi{"SWI", 0xFFFA, 19, I | F}, Swi{"SWI2", 0xFFF4, 20, 0}, Swi{"SWI3", 0xFFF2, 20, 0}}) {
        SCOPED_TRACE(s.code);
        SetUp();
        program({s.code});
        setWord(s.vector, 0x5000);
        cpu6809.regFI = Z;
        EXPECT_EQ(step(), s.cycles);
        EXPECT_EQ(pc(), 0x5000);
        EXPECT_EQ(cpu6809.regFI, E | Z | s.mask);
        EXPECT_EQ(RAM[cpu6809.regSP], E | Z);
        EXPECT_EQ(word(cpu6809.regSP + 10), Origin + (s.code[3] ? 2 : 1));
    }
}

TEST_F(Run6809Test, SyncRepeatsUntilAnInterruptThenResumesBehindIt)
{
    program({"SYNC", "NOP"});
    cpu6809.regFI = 0;
    EXPECT_EQ(step(), 13);
    EXPECT_EQ(pc(), Origin);
    EXPECT_EQ(step(), 13);
    crb() = 0x01;  // fires at line 64
    line() = 60;
    exitsAt({64});
    cpu6809.COUNT = 0;
    Run6809();
    EXPECT_EQ(pc(), Handler);
    EXPECT_EQ(step(), 15);  // RTI with E set
    EXPECT_EQ(pc(), Origin + 1);
}

TEST_F(Run6809Test, CwaiRepeatsUntilAnInterruptThenResumesBehindItsOperand)
{
    program({"CWAI #$EF", "NOP"});
    cpu6809.regFI = I | C;
    EXPECT_EQ(step(), 20);
    EXPECT_EQ(pc(), Origin);
    EXPECT_EQ(cpu6809.regFI, E | C);
    crb() = 0x01;
    line() = 60;
    exitsAt({64});
    cpu6809.COUNT = 0;
    Run6809();
    EXPECT_EQ(pc(), Handler);
    EXPECT_EQ(RAM[cpu6809.regSP], E | C);
    step();
    EXPECT_EQ(pc(), Origin + 2);
}

// RTI onto a SYNC or CWAI opcode resumes behind it, executed before or not.
TEST_F(Run6809Test, RtiSkipsWaitingOpcodes)
{
    for (uint8_t wait : {uint8_t(0x13), uint8_t(0x3C)}) {
        SetUp();
        program({"RTI"});
        RAM[0x2000] = wait;
        cpu6809.regSP = 0x7000;
        RAM[0x7000] = 0;
        setWord(0x7001, 0x2000);
        EXPECT_EQ(step(), 6);
        EXPECT_EQ(pc(), wait == 0x13 ? 0x2001 : 0x2002);
    }
}

TEST_F(Run6809Test, WriteRoutingAroundTheIoPage)
{
    program({"STA $C000", "STX $BFFF", "STX $FFFF", "STA $BFFF"});
    cpu6809.regD = 0x5A00;
    cpu6809.regX = 0x1234;
    EXPECT_EQ(step(), 5);
    EXPECT_EQ(step(), 6);
    EXPECT_EQ(step(), 6);
    const std::vector<Write> expected = {
        {0xC000, 0x5A, -5},
        // STX $BFFF: both bytes through VideoBase, no handler.
        {0xFFFF, 0x12, -6},  // entry 0x3FFF
        {0x0000, 0x34, -6},  // entry 0x4000 receives address 0
    };
    EXPECT_EQ(writes(), expected);
    EXPECT_EQ(RAM[0xBFFF], 0x12);
    EXPECT_EQ(RAM[0xC000], 0x34);  // the low byte bypassed the handler

    // Writes below 0xC000 go to VideoBase, reads still through blockBase.
    bus6809.VideoBase = RAM + 0x10000;
    step();
    EXPECT_EQ(RAM[0x1BFFF], 0x5A);
    EXPECT_EQ(RAM[0xBFFF], 0x12);
}

// Pushes of 16-bit registers and return addresses are one 16-bit write
// each; byte registers go through the byte write.
TEST_F(Run6809Test, StackWritesFollowTheRouting)
{
    program({"PSHS A,X", "BSR 0"});
    cpu6809.regSP = 0xC010;
    cpu6809.regD = 0x7700;
    cpu6809.regX = 0x1234;
    EXPECT_EQ(step(), 7);
    EXPECT_EQ(step(), 7);
    const std::vector<Write> expected = {
        {0xC00E, 0x12, -7}, {0xC00F, 0x34, -7}, {0xC00D, 0x77, -7},  // X, then A
        {0xC00B, 0x10, -7}, {0xC00C, 0x04, -7},                      // return address
    };
    EXPECT_EQ(writes(), expected);
}

// The state pushed by SWI (and by interrupt acceptance) goes as six 16-bit
// writes, each pair sharing one COUNT, PC first.
TEST_F(Run6809Test, SoftwareInterruptPushesAreSixteenBitWrites)
{
    program({"SWI"});
    setWord(0xFFFA, 0x5000);
    setRegs(Regs{0xAA, 0xBB, 0x1122, 0x3344, 0x5566, 0xC00C, 0x77, 0});
    EXPECT_EQ(step(), 19);
    const std::vector<Write> expected = {
        {0xC00A, 0x10, -19}, {0xC00B, 0x01, -19},  // return address
        {0xC008, 0x55, -19}, {0xC009, 0x66, -19},  // U
        {0xC006, 0x33, -19}, {0xC007, 0x44, -19},  // Y
        {0xC004, 0x11, -19}, {0xC005, 0x22, -19},  // X
        {0xC002, 0xBB, -19}, {0xC003, 0x77, -19},  // B, DP
        {0xC000, E, -19},    {0xC001, 0xAA, -19},  // CC, A
    };
    EXPECT_EQ(writes(), expected);
    EXPECT_EQ(pc(), 0x5000);
}

void remapProgramBlock(uint16_t, uint8_t) { bus6809.blockBase[2] = RAM + 0x10000; }

TEST_F(Run6809Test, HandlerRemapFollowedAtTheNextFetch)
{
    bus6809.DeviceHandler[0] = remapProgramBlock;
    program({"STA $C000", "LDA #$11"});
    RAM[0x11003] = 0x86;  // LDA #$77 where the new map shows 0x1003
    RAM[0x11004] = 0x77;
    steps(2);
    EXPECT_EQ(cpu6809.regD >> 8, 0x77);
}

TEST_F(Run6809Test, SequentialFetchIgnoresBlockMapUntilRebased)
{
    bus6809.blockBase[3] = RAM + 0x10000;  // 0x1800 shows RAM 0x11800
    program({"NOP", "LDA #$11", "JMP $1800"}, 0x17FD);
    RAM[0x11800] = 0x86;  // LDA #$22 in the mapped image
    RAM[0x11801] = 0x22;
    steps(2);
    EXPECT_EQ(cpu6809.regD >> 8, 0x11);
    step();  // JMP fetched linearly from RAM 0x1800, past the block edge
    EXPECT_EQ(pc(), 0x1800);
    step();
    EXPECT_EQ(cpu6809.regD >> 8, 0x22);  // the jump re-based onto the map
}

// Which transfers look at blockBase again. Block 3 (0x1800-0x1FFF) is
// mapped to RAM 0x11800; the program runs in block 2 and reaches 0x1800.
// Sequential fetches, short branches and BSR keep reading host memory
// linearly (LDA #$11 at RAM 0x1800); every computed transfer, and every
// handler call, re-bases onto the map (LDA #$22 at RAM 0x11800).
TEST_F(Run6809Test, RebasingPerKindOfTransfer)
{
    struct Transfer {
        const char* code;
        uint16_t at;
        void (*prepare)();
        bool rebases;
    };
    static const auto stackHoldsTarget = +[] {
        cpu6809.regSP = cpu6809.regU = 0x7000;
        setWord(0x7000, 0x1800);
    };
    static const auto zeroFlag = +[] { cpu6809.regFI = Z; };
    static const auto xHoldsTarget = +[] { cpu6809.regX = 0x1800; };
    static const auto nothing = +[] {};
    const Transfer cases[] = {
        {"LDB #1", 0x17FE, nothing, false},
        {"BRA 14", 0x17F0, nothing, false},
        {"BEQ 14", 0x17F0, zeroFlag, false},
        {"BSR 14", 0x17F0, nothing, false},
        {"STA $BFFF", 0x17FD, nothing, false},
        {"STA $C000", 0x17FD, nothing, true},  // the handler call re-bases
        {"LBRA 13", 0x17F0, nothing, true},
        {"LBSR 13", 0x17F0, nothing, true},
        {"LBEQ 12", 0x17F0, zeroFlag, true},
        {"JMP $1800", 0x17F0, nothing, true},
        {"JSR $1800", 0x17F0, nothing, true},
        {"JMP ,X", 0x17F0, xHoldsTarget, true},
        {"TFR X,PC", 0x17F0, xHoldsTarget, true},
        {"EXG X,PC", 0x17F0, xHoldsTarget, true},
        {"RTS", 0x17F0, stackHoldsTarget, true},
        {"PULS PC", 0x17F0, stackHoldsTarget, true},
        {"PULU PC", 0x17F0, stackHoldsTarget, true},
        {"RTI", 0x17F0, +[] {
             cpu6809.regSP = 0x7000;
             RAM[0x7000] = 0;
             setWord(0x7001, 0x1800);
         }, true},
        {"SWI", 0x17F0, +[] { setWord(0xFFFA, 0x1800); }, true},
        {"SWI2", 0x17F0, +[] { setWord(0xFFF4, 0x1800); }, true},
        {"SWI3", 0x17F0, +[] { setWord(0xFFF2, 0x1800); }, true},
        {"NOP", 0x17F0, +[] {  // interrupt acceptance at the slice boundary
             setWord(0xFFF8, 0x1800);
             RAM[0xC80D] = 0x01;
             RAM[ScanLineAddress] = 252;
             cpu6809.repeatFC = 1;
             cpu6809.regFI = 0;
         }, true},
    };
    for (const Transfer& t : cases) {
        SCOPED_TRACE(t.code);
        SetUp();
        bus6809.blockBase[3] = RAM + 0x10000;
        RAM[0x1800] = 0x86;  // LDA #$11, seen by linear fetching
        RAM[0x1801] = 0x11;
        RAM[0x11800] = 0x86;  // LDA #$22, seen through the map
        RAM[0x11801] = 0x22;
        program({t.code}, t.at);
        t.prepare();
        for (int i = 0; i < 3 && (cpu6809.regD >> 8) == 0; ++i)
            step();
        EXPECT_EQ(cpu6809.regD >> 8, t.rebases ? 0x22 : 0x11);
        EXPECT_EQ(pc(), 0x1802);
    }

    // The restart trap resumes through the map as well (the trap byte is
    // free, so one step runs it and the LDA).
    SetUp();
    bus6809.blockBase[3] = RAM + 0x10000;
    RAM[0x11800] = 0x86;
    RAM[0x11801] = 0x22;
    static const RestartPair list[] = {{0x2000, 0x1800}, {0, 0}};
    bus6809.RestartOrder = list;
    bus6809.RestartBase = 0;
    RAM[0x2000] = 0x01;
    Rebase6809(0x2000);
    step();
    EXPECT_EQ(cpu6809.regD >> 8, 0x22);
}

TEST_F(Run6809Test, ReadsAndFetchesWrapAt64K)
{
    RAM[0xFFFF] = 0x12;
    RAM[0x0000] = 0x34;
    program({"LDX $FFFF"});
    step();
    EXPECT_EQ(cpu6809.regX, 0x1234);

    // An immediate operand at 0xFFFF, then the next opcode from 0x0000.
    program({"LDA #$5A"}, 0xFFFE);
    RAM[0x0000] = 0x12;  // NOP
    steps(2);
    EXPECT_EQ(cpu6809.regD >> 8, 0x5A);
    EXPECT_EQ(pc(), 0x0001);

    // A block mapped at the end of the image: a sequential run off its end
    // stays inside storage.
    std::memset(RAM + 0x40000, 0x12, RAMSize - 0x40000);
    bus6809.blockBase[0] = RAM + 0x48000;
    Rebase6809(0x0000);
    std::fill(std::begin(bus6809.FrameExit), std::end(bus6809.FrameExit), 0);
    bus6809.FrameExit[0] = 1;
    for (int i = 0; i < 100; ++i)
        Run6809();
    SUCCEED();
}

TEST_F(Run6809Test, RestartListFiresWhereverTheTrapOpcodeRuns)
{
    static const RestartPair list[] = {{0x2000, 0x3000}, {0x12100, 0x3100}, {0, 0}};
    bus6809.RestartOrder = list;
    bus6809.RestartBase = 0;
    RAM[0x2000] = 0x4F;  // CLRA, replaced by the trap
    cpu6809.breakByte = RAM[0x2000];
    RAM[0x2000] = 0x01;
    RAM[0x12100] = 0x5F;
    RAM[0x3000] = 0x12;
    program({"NOP"}, 0x2000 - 1);
    EXPECT_EQ(step(), 2);  // NOP
    step();                // the free trap, then the NOP at the resume address
    EXPECT_EQ(pc(), 0x3001);
    EXPECT_EQ(RAM[0x2000], 0x4F);
    EXPECT_EQ(bus6809.RestartBase, 2);
    EXPECT_EQ(RAM[0x12100], 0x01);
    EXPECT_EQ(cpu6809.breakByte, 0x5F);

    // Any 0x01 fires the armed pair, not only the one at the trap address.
    RAM[0x4000] = 0x01;
    RAM[0x3100] = 0x12;
    Rebase6809(0x4000);
    step();
    EXPECT_EQ(pc(), 0x3101);
    EXPECT_EQ(RAM[0x12100], 0x5F);
    EXPECT_EQ(bus6809.RestartBase, 4);

    // After the list's end 0x01 is a one-byte no-operation.
    RAM[0x4001] = 0x12;
    Rebase6809(0x4000);
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(pc(), 0x4002);
}

TEST_F(Run6809Test, WithoutExitLinesTheCallIsBounded)
{
    program({"BRA *"});
    testing::internal::CaptureStdout();
    Run6809();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Run6809: ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
}

// Undefined opcodes cost nothing; a program of nothing else still ends its
// frames.
TEST_F(Run6809Test, ZeroCostLoopStillEndsTheFrame)
{
    std::memset(RAM, 0x02, 0x10000);
    line() = 0;
    Rebase6809(0x0000);
    exitsAt({0});
    Run6809();
    EXPECT_EQ(line(), 0);
}

TEST_F(Run6809Test, PowerOnResetsInterpreterState)
{
    cpu6809.COUNT = 77;
    cpu6809.repeatFC = 1;
    cpu6809.MISSED_INTERRUPT = 255;
    bus6809.FrameExit[3] = 1;
    bus6809.blockBase[5] = RAM + 0x10000;
    PowerOn6809();
    EXPECT_EQ(cpu6809.COUNT, 0);
    EXPECT_EQ(cpu6809.repeatFC, 0);
    EXPECT_EQ(cpu6809.MISSED_INTERRUPT, 0);
    EXPECT_EQ(cpu6809.regFI, 0x50);
    EXPECT_EQ(bus6809.FrameExit[3], 0);
    EXPECT_EQ(bus6809.blockBase[5], RAM);
    EXPECT_EQ(bus6809.RestartBase, -1);
    EXPECT_EQ(bus6809.ScanStep, 4);
}

TEST(Tables6809, DefinedOpcodeCountsAndSentinels)
{
    int defined[3] = {};
    const int pages[3] = {0, 0x10, 0x11};
    for (int p = 0; p < 3; ++p)
        for (int op = 0; op < 256; ++op)
            defined[p] += core6809::OpcodeDefined(pages[p], uint8_t(op));
    EXPECT_EQ(defined[0], 256 - 32 - 1);  // 32 undefined codes and the trap
    EXPECT_EQ(defined[1], 38);
    EXPECT_EQ(defined[2], 9);
    EXPECT_TRUE(core6809::OpcodeDefined(0, 0x3D));     // MUL
    EXPECT_FALSE(core6809::OpcodeDefined(0, 0x87));    // "STA immediate"
    EXPECT_FALSE(core6809::OpcodeDefined(0x10, 0x20)); // no long BRA behind the prefix
    EXPECT_TRUE(core6809::OpcodeDefined(0x10, 0xFF));  // STS extended
    EXPECT_FALSE(core6809::OpcodeDefined(0x11, 0x8E));
}

}  // namespace
}  // namespace test6809
