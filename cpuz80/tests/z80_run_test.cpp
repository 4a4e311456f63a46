// Run-loop tests of the Z80 interpreter: slices and carried overshoot,
// slice-end interrupts, breakpoints, suspension of block instructions, the
// write rules of both processors, HALT, power-up and the zero-cost bound.
#include "z80_test_fixture.h"

#include <string>

namespace {

class Z80Run : public Z80Fixture {};

constexpr u16 kVector = 0x0040;  // holds the interrupt target in these tests
constexpr u16 kHandler = 0x0300;
constexpr u16 kStack = 0x9000;

TEST_F(Z80Run, EmptySequenceChangesNothing) {
    mainZ80.regA = 0x12;
    mainZ80.regF = 0x93;
    Z80State before = mainZ80;
    runSlices({});
    expectSameState(before, mainZ80);
}

TEST_F(Z80Run, WithoutMemoryNothingRuns) {
    z80MainMemory = nullptr;
    runSlices({{100, 0}});
    EXPECT_EQ(mainZ80.regPC, 0);
    EXPECT_EQ(StepZ80(), 0);
    z80SoundMemory = nullptr;
    RunSoundZ80();
    EXPECT_EQ(soundZ80.regPC, 0);
}

struct SliceCase {
    const char* name;
    i32 carried;
    std::vector<IRQslice> slices;
    u16 wantPC;  // NOPs from address 0: PC counts the NOPs run
    i32 wantCarry;
};

const SliceCase kSliceCases[] = {
    {"90 T-states run 23 NOPs", 0, {{90, 0}}, 23, -2},
    {"an exact fit runs one more", 0, {{8, 0}}, 3, -4},
    {"a carry larger than the slice runs nothing", -12, {{10, 0}}, 0, -2},
    {"the carry shortens the slice", -3, {{11, 0}}, 3, -4},
    {"the overshoot carries across slices", 0, {{10, 0}, {10, 0}, {10, 0}}, 8, -2},
};

TEST_F(Z80Run, SlicesAndCarriedOvershoot) {
    for (const SliceCase& c : kSliceCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        mainZ80.savedTstates = c.carried;
        slices = c.slices;
        slices.push_back({0, 0});
        IRQsequence = slices.data();
        RunZ80();
        EXPECT_EQ(mainZ80.regPC, c.wantPC);
        EXPECT_EQ(mainZ80.savedTstates, c.wantCarry);
    }
    // The carry of one call shortens the first slice of the next.
    SetUp();
    runSlices({{90, 0}});
    runSlices({{10, 0}});
    EXPECT_EQ(mainZ80.regPC, 26);
    EXPECT_EQ(mainZ80.savedTstates, -4);
}

struct InterruptCase {
    const char* name;
    u8 status;
    std::vector<u8> code;  // at 0x0000
    i32 carried;
    u16 tstates;
    u16 wantPC;
    u16 wantSP;
    u16 pushed;  // the word at wantSP when an interrupt was taken
    u8 wantStatus;
};

const InterruptCase kInterruptCases[] = {
    {"taken with bit 0 set", 1, {0x00, 0x00, 0x00}, 0, 8, kHandler, kStack - 2, 3, 1},
    {"lost with bit 0 clear", 0, {0x00, 0x00, 0x00}, 0, 8, 3, kStack, 0, 0},
    {"EI as the last instruction lets it in", 0, {0x00, 0xFB, 0x00}, 0, 5, kHandler, kStack - 2, 2, 3},
    {"DI as the last instruction keeps it out", 1, {0x00, 0xF3, 0x00}, 0, 5, 2, kStack, 0, 0},
    {"taken at a slice that ran nothing", 1, {0x00}, -20, 10, kHandler, kStack - 2, 0, 1},
};

TEST_F(Z80Run, SliceEndInterrupts) {
    for (const InterruptCase& c : kInterruptCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        EmulatorZ80SysStat = c.status;
        mainZ80.regSP = kStack;
        mainZ80.savedTstates = c.carried;
        for (size_t i = 0; i < c.code.size(); ++i) memory[i] = c.code[i];
        put(kVector, {u8(kHandler), u8(kHandler >> 8)});
        runSlices({{c.tstates, kVector}});
        EXPECT_EQ(mainZ80.regPC, c.wantPC);
        EXPECT_EQ(mainZ80.regSP, c.wantSP);
        if (c.wantSP != kStack) {
            EXPECT_EQ(word(memory, c.wantSP), c.pushed);
        }
        EXPECT_EQ(EmulatorZ80SysStat, c.wantStatus);
    }
}

TEST_F(Z80Run, LostInterruptIsNotRememberedWhenEIFollows) {
    EmulatorZ80SysStat = 2;
    mainZ80.regSP = kStack;
    put(0x0000, {0x00, 0x00, 0x00, 0xFB});
    put(kVector, {u8(kHandler), u8(kHandler >> 8)});
    runSlices({{8, kVector}, {4, 0}});
    EXPECT_EQ(EmulatorZ80SysStat, 3);
    EXPECT_EQ(mainZ80.regPC, 4);
    EXPECT_EQ(mainZ80.regSP, kStack);
}

TEST_F(Z80Run, InterruptTargetIsReadAtTheSliceEndAndStaysEnabled) {
    // The program changes the target word during the first slice; the handler
    // is still running at the next slice end and is interrupted again.
    EmulatorZ80SysStat = 1;
    mainZ80.regSP = kStack;
    mainZ80.regA = 0x05;
    put(0x0000, {0x32, u8(kVector), u8(kVector >> 8)});  // LD (kVector),A
    runSlices({{12, kVector}, {4, kVector}});
    EXPECT_EQ(mainZ80.regPC, 0x0005);
    EXPECT_EQ(mainZ80.regSP, kStack - 4);
    EXPECT_EQ(word(memory, kStack - 2), 0x0003);
    EXPECT_EQ(word(memory, kStack - 4), 0x0005 + 1);
    EXPECT_EQ(EmulatorZ80SysStat, 1);
}

TEST_F(Z80Run, SliceWithoutTargetTakesNoInterrupt) {
    EmulatorZ80SysStat = 1;
    mainZ80.regSP = kStack;
    runSlices({{4, 0}, {4, 0}});
    EXPECT_EQ(mainZ80.regSP, kStack);
    EXPECT_EQ(mainZ80.regPC, 3);
}

struct BreakpointCase {
    const char* name;
    bool first;  // Breakpoint1, else Breakpoint2
    u8 f;
    u8 wantF;
};

const BreakpointCase kBreakpointCases[] = {
    {"Breakpoint1 reports a zero result", true, 0x93, 0x44},
    {"Breakpoint2 keeps the flags", false, 0x93, 0x93},
};

TEST_F(Z80Run, BreakpointsSkipTheirCall) {
    for (const BreakpointCase& c : kBreakpointCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        put(0x0100, {0xCD, 0x00, 0x20, 0x00});  // CALL 0x2000; NOP
        (c.first ? Breakpoint1 : Breakpoint2) = memory.data() + 0x0101;
        mainZ80.regPC = 0x0100;
        mainZ80.regSP = kStack;
        mainZ80.regF = c.f;
        EXPECT_EQ(StepZ80(), 0);
        EXPECT_EQ(mainZ80.regPC, 0x0103);
        EXPECT_EQ(mainZ80.regSP, kStack);
        EXPECT_EQ(memory[kStack - 1], 0);
        EXPECT_EQ(mainZ80.regF, c.wantF);
    }
    // Another CALL, and a conditional call at the breakpoint, are ordinary.
    SetUp();
    Breakpoint1 = memory.data() + 0x0101;
    mainZ80.regSP = kStack;
    EXPECT_EQ(stepAt(0x0200, {0xCD, 0x00, 0x20}), 17);
    EXPECT_EQ(mainZ80.regPC, 0x2000);
    EXPECT_EQ(stepAt(0x0100, {0xC4, 0x00, 0x20}), 17);  // CALL NZ
    EXPECT_EQ(mainZ80.regPC, 0x2000);
}

TEST_F(Z80Run, HaltCallsTheNmiEntry) {
    mainZ80.regSP = kStack;
    EmulatorZ80SysStat = 1;
    EXPECT_EQ(stepAt(0x1234, {0x76}), 11);
    EXPECT_EQ(mainZ80.regPC, 0x0066);
    EXPECT_EQ(word(memory, kStack - 2), 0x1235);
    EXPECT_EQ(EmulatorZ80SysStat, 1);
}

TEST_F(Z80Run, RetPAtDormantBoardAddressActsAsRetZ) {
    struct Case {
        const char* name;
        u16 boundary;
        u16 at;
        u8 f;
        u16 wantPC;
        i32 tstates;
    };
    const Case cases[] = {
        {"dormant board, Z clear: falls through", 0x8000, 0x0DD2, 0x00, 0x0DD3, 5},
        {"dormant board, Z set: returns", 0x8000, 0x0DD2, kFlagZ | kFlagS, 0x4321, 11},
        {"other board: ordinary RET P", 0xE000, 0x0DD2, 0x00, 0x4321, 11},
        {"dormant board, other address", 0x8000, 0x0DD0, kFlagZ | kFlagS, 0x0DD1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ROMBoundary = c.boundary;
        mainZ80.regSP = kStack;
        put(kStack, {0x21, 0x43});
        mainZ80.regF = c.f;
        memory[c.at] = 0xF0;
        mainZ80.regPC = c.at;
        EXPECT_EQ(StepZ80(), c.tstates);
        EXPECT_EQ(mainZ80.regPC, c.wantPC);
    }
}

// --- block instructions across slices ----------------------------------------------

TEST_F(Z80Run, LdirSuspendsAndResumesAcrossSlices) {
    // LDIR and LDDR, plain and after DD or FD (which a suspension leaves
    // behind: the instruction resumes from its ED byte as the plain form).
    struct Form {
        u8 prefix, code;
    };
    for (Form form : {Form{0, 0xB0}, Form{0, 0xB8}, Form{0xDD, 0xB0}, Form{0xFD, 0xB8}}) {
        SCOPED_TRACE(std::to_string(form.prefix) + " " + std::to_string(form.code));
        SetUp();
        const u8 code = form.code;
        const u16 edByte = form.prefix ? 1 : 0;
        bool down = code == 0xB8;
        u16 source = down ? 0x4004 : 0x4000, target = down ? 0x5004 : 0x5000;
        put(0x4000, {1, 2, 3, 4, 5});
        mainZ80.regHL = source;
        setDE(target);
        setBC(5);
        mainZ80.regF = kFlagH | kFlagPV | kFlagN;
        if (form.prefix) put(0x0000, {form.prefix, 0xED, code, 0x00});
        else put(0x0000, {0xED, code, 0x00});
        runSlices({{30, 0}});
        EXPECT_EQ(mainZ80.regPC, edByte);  // back at the ED byte
        EXPECT_EQ(mainZ80.savedTstates, -12);
        EXPECT_EQ(bc(), 3);
        EXPECT_EQ(memory[down ? 0x5004 : 0x5000], down ? 5 : 1);
        EXPECT_EQ(memory[down ? 0x5003 : 0x5001], down ? 4 : 2);
        EXPECT_EQ(memory[down ? 0x5002 : 0x5002], 0);
        EXPECT_EQ(mainZ80.regF, kFlagH | kFlagPV | kFlagN);  // flags untouched while suspended
        runSlices({{12 + 21 + 21 + 16, 0}});                   // the rest, then one NOP
        EXPECT_EQ(bc(), 0);
        EXPECT_EQ(mainZ80.regPC, edByte + 3);
        EXPECT_EQ(mainZ80.savedTstates, -4);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(memory[0x5000 + i], i + 1);
        EXPECT_EQ(mainZ80.regF, 0);
    }
}

TEST_F(Z80Run, InterruptRunsInTheMiddleOfABlockTransfer) {
    EmulatorZ80SysStat = 1;
    mainZ80.regSP = kStack;
    put(kVector, {u8(kHandler), u8(kHandler >> 8)});
    put(kHandler, {0xC9});  // RET
    put(0x0000, {0xED, 0xB0});
    put(0x4000, {1, 2, 3, 4, 5});
    mainZ80.regHL = 0x4000;
    setDE(0x5000);
    setBC(5);
    runSlices({{30, kVector}});
    EXPECT_EQ(mainZ80.regPC, kHandler);
    EXPECT_EQ(word(memory, kStack - 2), 0x0000);  // returns to the ED byte
    runSlices({{10 + 12 + 21 + 21 + 16, 0}});      // RET, the rest of the LDIR, a NOP
    EXPECT_EQ(bc(), 0);
    EXPECT_EQ(memory[0x5004], 5);
    EXPECT_EQ(mainZ80.regPC, 0x0003);
}

TEST_F(Z80Run, OtirSuspendsWithBLeft) {
    put(0x0000, {0xED, 0xB3});
    put(0x4000, {7, 8, 9, 10, 11});
    mainZ80.regHL = 0x4000;
    setBC(0x0533);
    runSlices({{50, 0}});
    ASSERT_EQ(portWrites.size(), 3u);
    EXPECT_EQ(portWrites[2], std::make_pair(u8(0x33), u8(9)));
    EXPECT_EQ(mainZ80.regB, 2);
    EXPECT_EQ(mainZ80.regPC, 0);
    EXPECT_EQ(mainZ80.savedTstates, -13);
}

// --- write rules -----------------------------------------------------------------

struct WriteCase {
    const char* name;
    u16 boundary;
    std::vector<u8> code;
    u16 address;
    u8 initial;
    u8 wantByte;
    u8 wantF;
};

TEST_F(Z80Run, MainWritesBelowRomBoundaryAreDropped) {
    const WriteCase cases[] = {
        {"LD (0x0100),A below 0xE000", 0xE000, {0x32, 0x00, 0x01}, 0x0100, 0xAA, 0xAA, 0x00},
        {"LD (0xE000),A at 0xE000", 0xE000, {0x32, 0x00, 0xE0}, 0xE000, 0xAA, 0x55, 0x00},
        {"0xDFFF dropped", 0xE000, {0x32, 0xFF, 0xDF}, 0xDFFF, 0xAA, 0xAA, 0x00},
        {"game 13 stores from 0xC000", 0xC000, {0x32, 0x00, 0xC0}, 0xC000, 0xAA, 0x55, 0x00},
        {"INC (HL) dropped, flags set", 0xE000, {0x34}, 0x0100, 0xFF, 0xFF, kFlagZ | kFlagH},
        {"RLC (HL) dropped, flags set", 0xE000, {0xCB, 0x06}, 0x0100, 0x80, 0x80, kFlagC},
        {"INC (IX+0) dropped, flags set", 0xE000, {0xDD, 0x34, 0x00}, 0x0100, 0xFF, 0xFF, kFlagZ | kFlagH},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ROMBoundary = c.boundary;
        memory[c.address] = c.initial;
        mainZ80.regA = 0x55;
        mainZ80.regHL = c.address;
        mainZ80.regIX = c.address;
        for (size_t i = 0; i < c.code.size(); ++i) memory[0x1000 + i] = c.code[i];
        mainZ80.regPC = 0x1000;
        StepZ80();
        EXPECT_EQ(memory[c.address], c.wantByte);
        EXPECT_EQ(mainZ80.regF, c.wantF);
    }
}

TEST_F(Z80Run, StackWriteWrappingToZeroIsARomWrite) {
    ROMBoundary = 0xE000;
    memory[0x0000] = 0x11;
    mainZ80.regSP = 0x0001;
    mainZ80.regHL = 0xABCD;
    stepAt(0xE100, {0xE5});  // PUSH HL: low byte at 0xFFFF, high byte at 0x0000
    EXPECT_EQ(memory[0xFFFF], 0xCD);
    EXPECT_EQ(memory[0x0000], 0x11);
}

TEST_F(Z80Run, PaletteWindowWritesAreStoredThenPassedOn) {
    static std::vector<std::pair<u16, u8>> seen;
    static const std::vector<u8>* space;
    static std::vector<u8> storedFirst;
    seen.clear();
    storedFirst.clear();
    space = &memory;
    z80PaletteWrite = [](u16 a, u8 v) {
        seen.emplace_back(a, v);
        storedFirst.push_back((*space)[a]);
    };
    ROMBoundary = 0xE000;
    ColourBase = 0xF800;
    ColourSize = 0xFF00;
    const u16 addresses[] = {0xF8FF, 0xF900, 0xF7FF, 0xF800, 0x0800};
    for (u16 a : addresses) putbyte_func(a, 0x3C);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(u16(0xF8FF), u8(0x3C)));
    EXPECT_EQ(seen[1], std::make_pair(u16(0xF800), u8(0x3C)));
    EXPECT_EQ(storedFirst, std::vector<u8>({0x3C, 0x3C}));
    EXPECT_EQ(memory[0xF900], 0x3C);
    EXPECT_EQ(memory[0x0800], 0x00);

    // A kilobyte window, reached through an instruction.
    seen.clear();
    ColourBase = 0xEC00;
    ColourSize = 0xFC00;
    mainZ80.regA = 0x07;
    stepAt(0x1000, {0x32, 0xFF, 0xEF});  // LD (0xEFFF),A
    stepAt(0x1000, {0x32, 0x00, 0xF0});  // LD (0xF000),A
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, 0xEFFF);
}

TEST_F(Z80Run, SoundProcessorRules) {
    // PUSH BC with SP = 0x8001: only the byte at 0x8000 is stored.
    soundZ80.regSP = 0x8001;
    soundZ80.regB = 0x12;
    soundZ80.regC = 0x34;
    sound[0x7FFF] = 0xEE;
    putSound(0x0000, {0xC5,                 // PUSH BC
                      0xDB, 0x10,           // IN A,(0x10)
                      0x32, 0xFF, 0x7F,     // LD (0x7FFF),A
                      0x32, 0x01, 0x80,     // LD (0x8001),A
                      0xFD, 0xCB, 0x00, 0xC6,  // SET 0,(IY+0)
                      0xED, 0x78,           // IN A,(C)
                      0xD3, 0x10});         // OUT (0x10),A
    soundZ80.regIY = 0x7FFF;
    sound[0xF010] = 0x00;
    sound[0xF011] = 0x00;
    RunSoundZ80();
    EXPECT_EQ(sound[0x7FFF], 0xEE);
    EXPECT_EQ(sound[0x8000], 0x12);
    EXPECT_EQ(sound[0x8001], 0xFF);
    EXPECT_EQ(soundZ80.regA, 0xFF);
    EXPECT_EQ(soundZ80.regF & 0xFE, 0x84);  // IN A,(C) of 0xFF: S and P/V
    EXPECT_TRUE(portWrites.empty());
    EXPECT_TRUE(portsRead.empty());
    EXPECT_EQ(tempPC, nullptr);
}

TEST_F(Z80Run, SoundBlockInputAndOutput) {
    // OTIR reads its three bytes and sends nothing; INIR stores 0xFF bytes
    // (from 0x8000 up). Both step HL and B as on the main processor.
    putSound(0x0000, {0xED, 0xB3,         // OTIR: 58 T-states
                      0x21, 0x00, 0x82,   // LD HL,0x8200
                      0x06, 0x02,         // LD B,2
                      0xED, 0xB2,         // INIR: 21 + 16
                      0x18, 0xFE});       // JR to itself
    soundZ80.regHL = 0x8100;
    soundZ80.regB = 3;
    soundZ80.regC = 0x10;
    RunSoundZ80();
    EXPECT_TRUE(portWrites.empty());
    EXPECT_TRUE(portsRead.empty());
    EXPECT_EQ(soundZ80.regB, 0);
    EXPECT_EQ(soundZ80.regHL, 0x8202);
    EXPECT_EQ(sound[0x8200], 0xFF);
    EXPECT_EQ(sound[0x8201], 0xFF);
    EXPECT_EQ(sound[0x8202], 0x00);
    EXPECT_EQ(soundZ80.regPC, 0x0009);
    // 2593 - (58 + 10 + 7 + 37) = 2481 for the loop: 207 passes of 12.
    EXPECT_EQ(soundZ80.savedTstates, 2481 - 207 * 12);
}

TEST_F(Z80Run, SoundSliceAndInterrupt) {
    // A loop of NOPs and JR over 2593 T-states, then the target at 0xF010.
    putSound(0x0000, {0xFB, 0x00, 0x18, 0xFD});  // EI; loop: NOP; JR loop
    putSound(0xF010, {0x00, 0x20});
    soundZ80.regSP = 0xF000;
    RunSoundZ80();
    EXPECT_EQ(sSYSSTAT, 3);
    EXPECT_EQ(soundZ80.regPC, 0x2000);
    EXPECT_EQ(soundZ80.regSP, 0xEFFE);
    // EI, then 161 loops of 16 T-states leave 13: NOP and JR overshoot by 3.
    EXPECT_EQ(soundZ80.savedTstates, -3);
    EXPECT_EQ(EmulatorZ80SysStat, 0);  // the main processor is untouched

    sSYSSTAT = 2;  // interrupts disabled: the target is ignored
    soundZ80.regPC = 0x0001;
    RunSoundZ80();
    EXPECT_NE(soundZ80.regPC, 0x2000);
}

TEST_F(Z80Run, SoundProgramCounterWrapsInsideItsSpace) {
    // NOPs everywhere: one slice wraps PC past 0xFFFF without leaving sRAM.
    soundZ80.regPC = 0xFF00;
    sound[0xF010] = 0;
    RunSoundZ80();
    EXPECT_EQ(soundZ80.regPC, u16(0xFF00 + 649));
}

// --- power-up and reset ---------------------------------------------------------

TEST_F(Z80Run, PowerUpKeepsRegistersAndClearsStatus) {
    mainZ80.regA = 0x11;
    mainZ80.regSP = 0x2222;
    mainZ80.regIY = 0x3333;
    mainZ80.regHLp = 0x4444;
    mainZ80.regPC = 0x5555;
    mainZ80.regIX = 0x6666;
    mainZ80.savedTstates = -7;
    EmulatorZ80SysStat = 3;
    PowerUpZ80();
    EXPECT_EQ(mainZ80.regA, 0x11);
    EXPECT_EQ(mainZ80.regSP, 0x2222);
    EXPECT_EQ(mainZ80.regIY, 0x3333);
    EXPECT_EQ(mainZ80.regHLp, 0x4444);
    EXPECT_EQ(mainZ80.regPC, 0);
    EXPECT_EQ(mainZ80.regIX, 0xFFFF);
    EXPECT_EQ(mainZ80.savedTstates, 0);
    EXPECT_EQ(EmulatorZ80SysStat, 0);

    sSYSSTAT = 3;
    soundZ80.regPC = 0x1234;
    PowerUpSoundZ80();
    EXPECT_EQ(sSYSSTAT, 3);
    EXPECT_EQ(soundZ80.regPC, 0);
    EXPECT_EQ(soundZ80.regIX, 0xFFFF);
}

TEST_F(Z80Run, ResetReturnsToProgramStart) {
    mainZ80.regA = 1;
    soundZ80.regB = 2;
    EmulatorZ80SysStat = 3;
    sSYSSTAT = 3;
    ROMBoundary = 0xE000;
    ResetZ80Interpreter();
    EXPECT_EQ(mainZ80.regA, 0);
    EXPECT_EQ(soundZ80.regB, 0);
    EXPECT_EQ(EmulatorZ80SysStat, 0);
    EXPECT_EQ(sSYSSTAT, 0);
    EXPECT_EQ(ROMBoundary, 0);
    EXPECT_EQ(z80MainMemory, nullptr);
    EXPECT_EQ(IRQsequence, nullptr);
    EXPECT_EQ(&regE, &mainZ80.regE);
}

TEST_F(Z80Run, RegisterEIsPublishedToPortHandlers) {
    static u8 seenE;
    z80PortOut = [](u8, u8) { seenE = regE; };
    mainZ80.regE = 0;
    stepAt(0x1000, {0x1E, 0x5A, 0xD3, 0x00});  // LD E,0x5A; OUT (0),A
    StepZ80();
    EXPECT_EQ(seenE, 0x5A);
}

// --- zero-cost bound ---------------------------------------------------------------

TEST_F(Z80Run, ZeroCostRunsCannotHangASlice) {
    const u8 fills[][2] = {{0xDD, 0xDD}, {0xED, 0x00}, {0xFD, 0xDD}};
    for (const auto& fill : fills) {
        SCOPED_TRACE(int(fill[1]));
        SetUp();
        for (size_t a = 0; a < memory.size(); a += 2) {
            memory[a] = fill[0];
            memory[a + 1] = fill[1];
        }
        EmulatorZ80SysStat = 1;
        mainZ80.regSP = 0x8000;
        runSlices({{100, 0}, {100, 0}});  // returns: each slice ends at the bound
        EXPECT_LT(mainZ80.savedTstates, 0);
        EXPECT_GE(mainZ80.savedTstates, -1);
    }
}

}  // namespace
