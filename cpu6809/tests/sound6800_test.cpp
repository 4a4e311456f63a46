// The 6800/6803 sound interpreter: instructions with their flags and cycles,
// the budget per call, power-on, both command-delivery modes, the store
// limit, the port trap and the output with the speech integrator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cpu6800.h"
#include "cpu6809.h"
#include "encode6800.h"

namespace {

constexpr uint8_t H = 0x20, I = 0x10, N = 0x08, Z = 0x04, V = 0x02, C = 0x01;
constexpr uint16_t Origin = 0xF000;
constexpr uint16_t Mem = 0x0040;  // operand cell: direct "<$40", indexed "0,X" with X = Mem, extended "$0040"

struct Regs {
    uint8_t a, b;
    uint16_t x, sp;
    uint8_t cc;
};

int portTrapCalls;
uint8_t portTrapSaw;
void countPortTrap()
{
    ++portTrapCalls;
    portTrapSaw = SRAM[3];
}

class Sound6800 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearMachineMemory();
        PowerOn6809();
        PowerOn6800();
        portTrapCalls = 0;
        sound6803.PortTrap = countPortTrap;
        cpu6800.sregPC = Origin;
        cpu6800.sregSP = 0x00FF;
        cpu6800.sregFI = 0xC0;
    }
    encoder::Asm6800 program(const std::vector<std::string>& lines, uint16_t at = Origin)
    {
        encoder::Asm6800 a(at);
        for (const auto& line : lines)
            a(line);
        a.loadInto(SRAM);
        cpu6800.sregPC = at;
        return a;
    }
    // One instruction that costs cycles per call when the budget starts at
    // 0; returns its cost.
    static int step()
    {
        cpu6800.sCOUNT = 0;
        Run6800();
        return (149 - cpu6800.sCOUNT) / 8;
    }
    static void setRegs(const Regs& r)
    {
        cpu6800.sregD = uint16_t(r.a << 8 | r.b);
        cpu6800.sregX = r.x;
        cpu6800.sregSP = r.sp;
        cpu6800.sregFI = r.cc;
    }
    static void expectRegs(const Regs& r)
    {
        EXPECT_EQ(cpu6800.sregD >> 8, r.a) << "A";
        EXPECT_EQ(cpu6800.sregD & 0xFF, r.b) << "B";
        EXPECT_EQ(cpu6800.sregX, r.x) << "X";
        EXPECT_EQ(cpu6800.sregSP, r.sp) << "SP";
        EXPECT_EQ(cpu6800.sregFI, r.cc) << "CC";
    }
    static uint16_t word(uint16_t a) { return uint16_t(SRAM[a] << 8 | SRAM[uint16_t(a + 1)]); }
    static void setWord(uint16_t a, uint16_t v)
    {
        SRAM[a] = uint8_t(v >> 8);
        SRAM[uint16_t(a + 1)] = uint8_t(v);
    }
};

struct Case {
    const char* code;
    Regs in;
    Regs out;
    int cycles;
    uint8_t memIn = 0, memOut = 0;
};

// Bits 7 and 6 of CC hold what was loaded; here 1.
constexpr Regs R(uint8_t a, uint8_t b, uint8_t cc, uint16_t x = Mem, uint16_t sp = 0x00FF)
{
    return Regs{a, b, x, sp, uint8_t(0xC0 | cc)};
}

class Instructions6800 : public Sound6800 {
protected:
    void run(const Case& c)
    {
        SCOPED_TRACE(c.code);
        SetUp();
        encoder::Asm6800 a = program({c.code});
        setRegs(c.in);
        SRAM[Mem] = c.memIn;
        EXPECT_EQ(step(), c.cycles);
        expectRegs(c.out);
        EXPECT_EQ(SRAM[Mem], c.memOut);
        EXPECT_EQ(cpu6800.sregPC, a.here());
    }
};

TEST_F(Instructions6800, AccumulatorArithmeticAndLogic)
{
    const Case cases[] = {
        {"ADDA #1", R(0x0F, 0, 0), R(0x10, 0, H), 2},
        {"ADDA #1", R(0x7F, 0, 0), R(0x80, 0, N | V | H), 2},
        {"ADDB #1", R(0, 0xFF, 0), R(0, 0x00, Z | C | H), 2},
        {"ADCA #$10", R(0x0F, 0, C), R(0x20, 0, H), 2},
        // Subtraction leaves H alone.
        {"SUBA #1", R(0x00, 0, H), R(0xFF, 0, N | C | H), 2},
        {"SUBB #1", R(0, 0x80, 0), R(0, 0x7F, V), 2},
        {"SBCA #0", R(0x00, 0, C), R(0xFF, 0, N | C), 2},
        {"CMPA #5", R(0x05, 0, N | C), R(0x05, 0, Z), 2},
        {"CMPB #$80", R(0, 0x7F, 0), R(0, 0x7F, N | V | C), 2},
        {"ANDA #$0F", R(0xF0, 0, V | C), R(0x00, 0, Z | C), 2},
        {"BITB #$80", R(0, 0x80, V), R(0, 0x80, N), 2},
        {"LDAA #0", R(0x55, 0, N | V), R(0x00, 0, Z), 2},
        {"EORA #$FF", R(0x0F, 0, 0), R(0xF0, 0, N), 2},
        {"ORAB #$80", R(0, 0x00, 0), R(0, 0x80, N), 2},
        {"LDAA <$40", R(0, 0, 0), R(0x55, 0, 0), 3, 0x55, 0x55},
        {"LDAB 0,X", R(0, 0, 0), R(0, 0x55, 0), 5, 0x55, 0x55},
        {"ADDA $0040", R(1, 0, 0), R(3, 0, 0), 4, 2, 2},
        {"STAA <$40", R(0x80, 0, V), R(0x80, 0, N), 4, 0, 0x80},
        {"STAB 0,X", R(0, 0x00, 0), R(0, 0x00, Z), 6, 0x11, 0x00},
        {"STAA $0040", R(0x7F, 0, 0), R(0x7F, 0, 0), 5, 0, 0x7F},
        {"SBA", R(0x80, 0x01, 0), R(0x7F, 0x01, V), 2},
        {"CBA", R(0x01, 0x01, 0), R(0x01, 0x01, Z), 2},
        {"ABA", R(0x08, 0x08, 0), R(0x10, 0x08, H), 2},
        {"TAB", R(0x80, 0x00, V), R(0x80, 0x80, N), 2},
        {"TBA", R(0x12, 0x00, N), R(0x00, 0x00, Z), 2},
        {"DAA", R(0x9A, 0, 0), R(0x00, 0, Z | C), 2},
        {"DAA", R(0x1B, 0, 0), R(0x21, 0, 0), 2},
        {"DAA", R(0x12, 0, H | C), R(0x78, 0, H | C), 2},
    };
    for (const Case& c : cases)
        run(c);
}

// Indexed offsets are unsigned and the address wraps at 64 KB.
TEST_F(Instructions6800, IndexedOffsetIsUnsignedAndWraps)
{
    struct Offset {
        const char* code;
        uint16_t x, address;
    };
    for (const Offset& o : {Offset{"LDAA $FF,X", 0x0001, 0x0100}, Offset{"LDAA $FF,X", 0xFF01, 0x0000},
                            Offset{"LDAA $80,X", 0x0000, 0x0080}}) {
        SCOPED_TRACE(testing::Message() << o.code << " X=" << o.x);
        SetUp();
        program({o.code});
        SRAM[o.address] = 0x5C;
        cpu6800.sregX = o.x;
        EXPECT_EQ(step(), 5);
        EXPECT_EQ(cpu6800.sregD >> 8, 0x5C);
    }
}

TEST_F(Instructions6800, SingleOperandOperations)
{
    const Case cases[] = {
        {"NEGA", R(0x80, 0, 0), R(0x80, 0, N | C), 2},  // V always cleared
        {"NEGB", R(0, 0x00, V | C), R(0, 0x00, Z), 2},
        {"COMA", R(0x00, 0, V), R(0xFF, 0, N | C), 2},
        // Shifts set V to N xor C.
        {"LSRA", R(0x01, 0, N), R(0x00, 0, Z | V | C), 2},
        {"LSRB", R(0, 0x02, C), R(0, 0x01, 0), 2},
        {"ASLA", R(0x40, 0, 0), R(0x80, 0, N | V), 2},
        {"ASLB", R(0, 0xC0, 0), R(0, 0x80, N | C), 2},
        {"ASRA", R(0x81, 0, 0), R(0xC0, 0, N | C), 2},
        {"RORA", R(0x01, 0, C), R(0x80, 0, N | C), 2},
        {"ROLB", R(0, 0x80, 0), R(0, 0x00, Z | V | C), 2},
        {"DECA", R(0x80, 0, 0), R(0x7F, 0, V), 2},
        {"INCB", R(0, 0x7F, C), R(0, 0x80, N | V | C), 2},
        {"TSTA", R(0x80, 0, V | C), R(0x80, 0, N), 2},  // TST clears C
        {"CLRB", R(0, 0x12, N | V | C), R(0, 0x00, Z), 2},
        {"NEG 0,X", R(0, 0, 0), R(0, 0, N | C), 7, 0x01, 0xFF},
        {"INC $0040", R(0, 0, 0), R(0, 0, Z), 6, 0xFF, 0x00},
        {"TST 0,X", R(0, 0, C), R(0, 0, Z), 7, 0x00, 0x00},
        {"CLR $0040", R(0, 0, 0), R(0, 0, Z), 6, 0x55, 0x00},
        {"ROR 0,X", R(0, 0, C), R(0, 0, N | V), 7, 0x00, 0x80},
    };
    for (const Case& c : cases)
        run(c);
}

TEST_F(Instructions6800, ConditionCodesIndexAndStack)
{
    const Case cases[] = {
        {"NOP", R(1, 2, 0x0F), R(1, 2, 0x0F), 2},
        {"CLC", R(0, 0, 0x0F), R(0, 0, 0x0E), 2},
        {"SEC", R(0, 0, 0), R(0, 0, C), 2},
        {"CLV", R(0, 0, 0x0F), R(0, 0, 0x0D), 2},
        {"SEV", R(0, 0, 0), R(0, 0, V), 2},
        {"CLI", R(0, 0, I), R(0, 0, 0), 2},
        {"SEI", R(0, 0, 0), R(0, 0, I), 2},
        {"TAP", R(0x2F, 0, 0), Regs{0x2F, 0, Mem, 0x00FF, 0x2F}, 2},
        {"TPA", R(0, 0, N | C), R(0xC0 | N | C, 0, N | C), 2},
        {"INX", R(0, 0, 0, 0xFFFF), R(0, 0, Z, 0x0000), 4},  // only Z
        {"DEX", R(0, 0, Z | N, 2), R(0, 0, N, 1), 4},
        {"INS", R(0, 0, 0), R(0, 0, 0, Mem, 0x0100), 4},
        {"DES", R(0, 0, 0), R(0, 0, 0, Mem, 0x00FE), 4},
        {"TSX", R(0, 0, 0), R(0, 0, 0, 0x0100), 4},
        {"TXS", R(0, 0, 0), R(0, 0, 0, Mem, Mem - 1), 4},
        {"LDX #$8000", R(0, 0, V), R(0, 0, N, 0x8000), 3},
        {"LDX <$40", R(0, 0, 0), R(0, 0, 0, 0x1200), 4, 0x12, 0x12},
        {"LDS 0,X", R(0, 0, 0), R(0, 0, 0, Mem, 0x1200), 6, 0x12, 0x12},
        {"LDS $0040", R(0, 0, 0), R(0, 0, 0, Mem, 0x1200), 5, 0x12, 0x12},
        {"STX <$40", R(0, 0, 0), R(0, 0, 0), 5, 0, 0x00},
        {"STS 0,X", R(0, 0, 0, Mem, 0x8000), R(0, 0, N, Mem, 0x8000), 7, 0, 0x80},
        {"STX $0040", R(0, 0, 0, 0), R(0, 0, Z, 0), 6, 0xFF, 0x00},
        // CPX compares all 16 bits and leaves C alone.
        {"CPX #$0040", R(0, 0, C), R(0, 0, Z | C), 3},
        {"CPX #1", R(0, 0, 0, 0x8000), R(0, 0, V, 0x8000), 3},
        {"CPX <$40", R(0, 0, 0), R(0, 0, N | V), 4, 0x80, 0x80},
        {"CPX 0,X", R(0, 0, 0), R(0, 0, 0), 6, 0x00, 0x00},
        {"CPX $0040", R(0, 0, 0), R(0, 0, 0), 5, 0x00, 0x00},
    };
    for (const Case& c : cases)
        run(c);
}

TEST_F(Instructions6800, BranchesJumpsAndSubroutines)
{
    static const char* const names[16] = {"BRA", "BRN", "BHI", "BLS", "BCC", "BCS", "BNE", "BEQ",
                                          "BVC", "BVS", "BPL", "BMI", "BGE", "BLT", "BGT", "BLE"};
    struct Cond {
        int condition;
        uint8_t cc;
        bool taken;
    };
    const Cond conds[] = {{0, 0, true},      {2, 0, true},  {2, Z, false}, {3, C, true},  {4, C, false},
                          {5, C, true},      {6, Z, false}, {7, Z, true},  {8, V, false}, {9, V, true},
                          {10, N, false},    {11, N, true}, {12, N | V, true}, {13, N, true}, {14, 0, true},
                          {14, N, false},    {15, Z, true}, {15, 0, false}};
    for (const Cond& c : conds) {
        SCOPED_TRACE(names[c.condition]);
        SetUp();
        program({std::string(names[c.condition]) + " $10"});
        cpu6800.sregFI = c.cc;
        EXPECT_EQ(step(), 4);
        EXPECT_EQ(cpu6800.sregPC, c.taken ? Origin + 0x12 : Origin + 2);
    }

    struct Flow {
        const char* code;
        uint16_t target;
        int cycles;
        bool pushes;
    };
    const Flow flows[] = {
        {"BSR $10", Origin + 0x12, 8, true},   {"JSR 2,X", Mem + 2, 8, true},
        {"JSR $E000", 0xE000, 9, true},        {"JMP 2,X", Mem + 2, 4, false},
        {"JMP $E000", 0xE000, 3, false},
    };
    for (const Flow& f : flows) {
        SCOPED_TRACE(f.code);
        SetUp();
        encoder::Asm6800 a = program({f.code});
        cpu6800.sregX = Mem;
        EXPECT_EQ(step(), f.cycles);
        EXPECT_EQ(cpu6800.sregPC, f.target);
        if (f.pushes) {
            EXPECT_EQ(cpu6800.sregSP, 0x00FD);
            EXPECT_EQ(word(0x00FE), a.here());
        }
    }

    program({"RTS"});
    cpu6800.sregSP = 0x00FD;
    setWord(0x00FE, 0xE123);
    EXPECT_EQ(step(), 5);
    EXPECT_EQ(cpu6800.sregPC, 0xE123);
    EXPECT_EQ(cpu6800.sregSP, 0x00FF);

    // RTI pulls CC, B, A, X and PC.
    program({"RTI"});
    cpu6800.sregSP = 0x00F8;
    const uint8_t frame[7] = {0xC0 | N, 0x22, 0x11, 0x33, 0x44, 0xE0, 0x00};
    std::memcpy(SRAM + 0xF9, frame, 7);
    EXPECT_EQ(step(), 10);
    expectRegs(Regs{0x11, 0x22, 0x3344, 0x00FF, 0xC0 | N});
    EXPECT_EQ(cpu6800.sregPC, 0xE000);

    program({"PSHA", "PULB"});
    cpu6800.sregD = 0x5A00;
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(SRAM[0x00FF], 0x5A);
    EXPECT_EQ(cpu6800.sregSP, 0x00FE);
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(cpu6800.sregD, 0x5A5A);
}

// LSRD, PULX, ABX, PSHX, LDD and STD direct run free of charge.
TEST_F(Instructions6800, SixThreeAdditionsCostNothing)
{
    program({"LSRD", "ABX", "PSHX", "PULX", "LDD <$40", "STD <$42", "NOP"});
    setRegs(Regs{0x00, 0x03, 0x1000, 0x00FF, 0});
    setWord(0x0040, 0x8001);
    EXPECT_EQ(step(), 2);  // all six, then the NOP
    EXPECT_EQ(cpu6800.sregX, 0x1001);  // ABX added B = 1 after LSRD
    EXPECT_EQ(word(0x00FE), 0x1001);
    EXPECT_EQ(cpu6800.sregSP, 0x00FF);
    EXPECT_EQ(cpu6800.sregD, 0x8001);
    EXPECT_EQ(word(0x0042), 0x8001);
    EXPECT_EQ(cpu6800.sregFI & (N | Z | V), N);
    EXPECT_EQ(cpu6800.sregPC, Origin + 9);

    SetUp();
    program({"LSRD", "NOP"});
    cpu6800.sregD = 0x0001;
    cpu6800.sregFI = N;
    step();
    EXPECT_EQ(cpu6800.sregD, 0);
    EXPECT_EQ(cpu6800.sregFI & (N | Z | V | C), Z | V | C);
}

TEST_F(Instructions6800, SkippedOpcodesAreFree)
{
    const uint8_t skipped[] = {0x00, 0x02, 0x03, 0x05, 0x12, 0x13, 0x14, 0x15, 0x18, 0x1A, 0x1C, 0x1D, 0x1E, 0x1F,
                               0x21, 0x3D, 0x3E, 0x3F, 0x41, 0x42, 0x45, 0x4B, 0x4E, 0x51, 0x52, 0x55, 0x5B, 0x5E,
                               0x61, 0x62, 0x65, 0x6B, 0x71, 0x72, 0x75, 0x7B, 0x83, 0x87, 0x8F, 0x93, 0x9D, 0xA3,
                               0xB3, 0xC3, 0xC7, 0xCC, 0xCD, 0xCF, 0xD3, 0xE3, 0xEC, 0xED, 0xF3, 0xFC, 0xFD};
    ASSERT_EQ(sizeof skipped, 55u);
    for (uint8_t op : skipped) {
        SCOPED_TRACE(int(op));
        SetUp();
        EXPECT_FALSE(Opcode6800Defined(op));
        SRAM[Origin] = op;
        SRAM[Origin + 1] = 0x01;  // NOP
        setRegs(R(1, 2, 0x0F));
        EXPECT_EQ(step(), 2);
        expectRegs(R(1, 2, 0x0F));
        EXPECT_EQ(cpu6800.sregPC, Origin + 2);
    }
    int defined = 0;
    for (int op = 0; op < 256; ++op)
        defined += Opcode6800Defined(uint8_t(op));
    EXPECT_EQ(defined, 256 - 55);
}

// Cycles of every opcode: the published MC6800 counts; -1 skipped (free,
// nothing done); 0 the 6801/6803 additions, executed free of charge.
// Operand bytes 0x00 0x40 follow each opcode.
constexpr int8_t kCycles6800[256] = {
    // 0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F
    -1, 2,  -1, -1, 0,  -1, 2,  2,  4,  4,  2,  2,  2,  2,  2,  2,   // 0x00
    2,  2,  -1, -1, -1, -1, 2,  2,  -1, 2,  -1, 2,  -1, -1, -1, -1,  // 0x10
    4,  -1, 4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,   // 0x20
    4,  4,  4,  4,  4,  4,  4,  4,  0,  5,  0,  10, 0,  -1, -1, -1,  // 0x30
    2,  -1, -1, 2,  2,  -1, 2,  2,  2,  2,  2,  -1, 2,  2,  -1, 2,   // 0x40
    2,  -1, -1, 2,  2,  -1, 2,  2,  2,  2,  2,  -1, 2,  2,  -1, 2,   // 0x50
    7,  -1, -1, 7,  7,  -1, 7,  7,  7,  7,  7,  -1, 7,  7,  4,  7,   // 0x60
    6,  -1, -1, 6,  6,  -1, 6,  6,  6,  6,  6,  -1, 6,  6,  3,  6,   // 0x70
    2,  2,  2,  -1, 2,  2,  2,  -1, 2,  2,  2,  2,  3,  8,  3,  -1,  // 0x80
    3,  3,  3,  -1, 3,  3,  3,  4,  3,  3,  3,  3,  4,  -1, 4,  5,   // 0x90
    5,  5,  5,  -1, 5,  5,  5,  6,  5,  5,  5,  5,  6,  8,  6,  7,   // 0xA0
    4,  4,  4,  -1, 4,  4,  4,  5,  4,  4,  4,  4,  5,  9,  5,  6,   // 0xB0
    2,  2,  2,  -1, 2,  2,  2,  -1, 2,  2,  2,  2,  -1, -1, 3,  -1,  // 0xC0
    3,  3,  3,  -1, 3,  3,  3,  4,  3,  3,  3,  3,  0,  0,  4,  5,   // 0xD0
    5,  5,  5,  -1, 5,  5,  5,  6,  5,  5,  5,  5,  -1, -1, 6,  7,   // 0xE0
    4,  4,  4,  -1, 4,  4,  4,  5,  4,  4,  4,  4,  -1, -1, 5,  6,   // 0xF0
};

TEST_F(Sound6800, EveryOpcodeCostsItsPublishedCycles)
{
    int skipped = 0;
    for (int op = 0; op < 256; ++op) {
        SCOPED_TRACE(testing::Message() << "opcode 0x" << std::hex << op);
        int expected = kCycles6800[op];
        skipped += expected < 0;
        EXPECT_EQ(Opcode6800Defined(uint8_t(op)), expected >= 0);
        if (expected <= 0)
            continue;
        SetUp();
        SRAM[Origin] = uint8_t(op);
        SRAM[Origin + 1] = 0x00;
        SRAM[Origin + 2] = 0x40;
        setRegs(Regs{0, 0, Mem, 0x00F0, 0xC0});
        EXPECT_EQ(step(), expected);
    }
    EXPECT_EQ(skipped, 55);
}

// Every 8-bit store form that lands on the trap address calls the port trap
// once, after the store; 16-bit stores, return addresses and reads never do.
// The store limit drops 8-bit stores at 0xB000 and up; 16-bit stores obey
// it byte by byte, so the program image never changes.
TEST_F(Sound6800, StoreFormsTrapAndLimit)
{
    struct Store {
        const char* code;
        uint16_t x, sp;
        int trapCalls;
        uint16_t at[2];
        uint8_t after[2];  // bytes at `at`, which start as 0xEE
    };
    const Store cases[] = {
        {"STAA $0003", 0, 0xF0, 1, {3, 3}, {0x5A, 0x5A}},
        {"STAB <$03", 0, 0xF0, 1, {3, 3}, {0xA5, 0xA5}},
        {"STAA 3,X", 0, 0xF0, 1, {3, 3}, {0x5A, 0x5A}},
        {"CLR 3,X", 0, 0xF0, 1, {3, 3}, {0x00, 0x00}},
        {"NEG $0003", 0, 0xF0, 1, {3, 3}, {0x12, 0x12}},
        {"COM 3,X", 0, 0xF0, 1, {3, 3}, {0x11, 0x11}},
        {"LSR $0003", 0, 0xF0, 1, {3, 3}, {0x77, 0x77}},
        {"ROR 3,X", 0, 0xF0, 1, {3, 3}, {0x77, 0x77}},
        {"ASR $0003", 0, 0xF0, 1, {3, 3}, {0xF7, 0xF7}},
        {"ASL 3,X", 0, 0xF0, 1, {3, 3}, {0xDC, 0xDC}},
        {"ROL $0003", 0, 0xF0, 1, {3, 3}, {0xDC, 0xDC}},
        {"DEC 3,X", 0, 0xF0, 1, {3, 3}, {0xED, 0xED}},
        {"INC $0003", 0, 0xF0, 1, {3, 3}, {0xEF, 0xEF}},
        {"PSHA", 0, 3, 1, {3, 3}, {0x5A, 0x5A}},
        {"PSHB", 0, 3, 1, {3, 3}, {0xA5, 0xA5}},
        {"TST $0003", 0, 0xF0, 0, {3, 3}, {0xEE, 0xEE}},
        {"STX <$02", 0x1234, 0xF0, 0, {2, 3}, {0x12, 0x34}},
        {"STS $0002", 0, 0x1234, 0, {2, 3}, {0x12, 0x34}},
        {"STX 2,X", 0, 0xF0, 0, {2, 3}, {0x00, 0x00}},
        {"STD <$02", 0, 0xF0, 0, {2, 3}, {0x5A, 0xA5}},
        {"PSHX", 0x1234, 4, 0, {3, 4}, {0x12, 0x34}},
        {"BSR 0", 0, 4, 0, {3, 4}, {0xF0, 0x02}},
        {"JSR 0,X", 0x0100, 4, 0, {3, 4}, {0xF0, 0x02}},
        {"STAA $B000", 0, 0xF0, 0, {0xB000, 0xB000}, {0xEE, 0xEE}},
        {"CLR $C000", 0, 0xF0, 0, {0xC000, 0xC000}, {0xEE, 0xEE}},
        {"INC $FFFF", 0, 0xF0, 0, {0xFFFF, 0xFFFF}, {0xEE, 0xEE}},
        {"PSHA", 0, 0xB000, 0, {0xB000, 0xB000}, {0xEE, 0xEE}},
        {"STX $B000", 0x1234, 0xF0, 0, {0xB000, 0xB001}, {0xEE, 0xEE}},
        // The image never changes: the low byte of a store at 0xAFFF is
        // dropped although its first address is below the limit.
        {"STX $AFFF", 0x1234, 0xF0, 0, {0xAFFF, 0xB000}, {0x12, 0xEE}},
        {"STS $FFFF", 0, 0x1234, 0, {0xFFFF, 0x0000}, {0xEE, 0x34}},
        {"STX <$FF", 0x1234, 0xF0, 0, {0x00FF, 0x0100}, {0x12, 0x34}},
    };
    for (const Store& c : cases) {
        SCOPED_TRACE(c.code);
        SetUp();
        cpu6800.trap = 3;
        program({c.code});
        for (uint16_t a : c.at)
            SRAM[a] = 0xEE;
        setRegs(Regs{0x5A, 0xA5, c.x, c.sp, 0xC0});
        step();
        EXPECT_EQ(portTrapCalls, c.trapCalls);
        if (c.trapCalls) {
            EXPECT_EQ(portTrapSaw, c.after[0]);  // the trap runs after the store
        }
        EXPECT_EQ(SRAM[c.at[0]], c.after[0]);
        EXPECT_EQ(SRAM[c.at[1]], c.after[1]);
    }
}

// Within one call the flags pass between instructions as working values;
// branches, TAP and TPA must read them as the real flags.
class CallFlags6800 : public Sound6800 {
protected:
    // Runs the program and a final BRA * in one call, from CC 0xC0.
    void runInOneCall(std::vector<std::string> lines)
    {
        SetUp();
        lines.push_back("BRA *");
        program(lines);
        setRegs(Regs{0, 0, 0, 0x00F0, 0xC0});
        cpu6800.sCOUNT = 8 * 60;
        Run6800();
    }
};

TEST_F(CallFlags6800, BranchesReadFlagsLeftByTheInstructionBefore)
{
    struct BranchAfter {
        std::vector<std::string> code;
        const char* branch;
        bool taken;
    };
    const BranchAfter cases[] = {
        {{"LDAA #$80", "SUBA #1"}, "BVS", true},
        {{"LDAA #$01", "LSRA"}, "BVS", true},  // V = N xor C
        {{"LDAA #$01", "LSRA"}, "BEQ", true},
        {{"LDAA #$40", "ASLA"}, "BVS", true},
        {{"LDAA #$7F", "INCA"}, "BVS", true},
        {{"LDAA #$7F", "CMPA #$80"}, "BGE", true},
        {{"LDX #$8000", "CPX #1"}, "BVS", true},
        {{"LDX #$8000", "CPX #1"}, "BCC", true},  // CPX leaves C alone
        {{"LDX #1", "CPX #2"}, "BMI", true},
        {{"LDX #1", "CPX #2"}, "BLT", true},
        {{"LDX #$8000"}, "BMI", true},
        {{"LDX #$FFFF", "INX"}, "BEQ", true},
        {{"LDAA #0", "NEGA"}, "BCS", false},
        {{"LDAA #0", "NEGA"}, "BEQ", true},
        {{"SEC", "TSTA"}, "BCS", false},  // TST clears C
        {{"LDAA #1", "LDAB #2", "SBA"}, "BCS", true},
        {{"LDAA #1", "LDAB #2", "SBA"}, "BMI", true},
        {{"SEC", "LDAA #0", "SBCA #0"}, "BCS", true},
        {{"SEC", "LDAA #$FF", "ADCA #0"}, "BEQ", true},
        {{"LDAA #$99", "ADDA #$01", "DAA"}, "BEQ", true},
        {{"LDAA #$99", "ADDA #$01", "DAA"}, "BCS", true},
        {{"LDAA #$04", "TAP"}, "BEQ", true},
        {{"LDAA #$02", "TAP"}, "BVS", true},
    };
    for (const BranchAfter& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code.back() << " then " << c.branch);
        // The cell at 0x0010 stays 0 when the branch skips the INC.
        std::vector<std::string> lines = c.code;
        lines.push_back(std::string(c.branch) + " 3");
        lines.push_back("INC $0010");
        runInOneCall(lines);
        EXPECT_EQ(SRAM[0x0010], c.taken ? 0 : 1);
    }
}

TEST_F(CallFlags6800, TpaReadsFlagsLeftByTheInstructionBefore)
{
    struct CcAfter {
        std::vector<std::string> code;
        uint8_t cc;
    };
    const CcAfter cases[] = {
        {{"LDAA #$7F", "ADDA #1"}, 0xC0 | N | V | H},
        {{"LDAA #$00", "SUBA #1"}, 0xC0 | N | C},  // no H from subtraction
        {{"LDAA #$01", "LSRA"}, 0xC0 | Z | V | C},
        {{"LDX #1", "CPX #2"}, 0xC0 | N},
        {{"SEI", "CLC"}, 0xC0 | I},
        {{"LDAA #$09", "ADDA #$09", "DAA"}, 0xC0 | H},
    };
    for (const CcAfter& c : cases) {
        SCOPED_TRACE(c.code.back());
        std::vector<std::string> lines = c.code;
        lines.push_back("TPA");
        runInOneCall(lines);
        EXPECT_EQ(cpu6800.sregD >> 8, c.cc);
    }
}

TEST_F(Sound6800, BudgetIs894000CyclesPer48000Calls)
{
    // 19 cycles a pass; the pass count is kept at 0x0010.
    program({"LDX $0010", "INX", "STX $0010", "BRA -9"});
    cpu6800.sCOUNT = 0;
    for (int i = 0; i < 48000; ++i)
        Run6800();
    long long passes = word(0x0010);
    const int done[8] = {0, 0, 0, 5, 9, 0, 0, -4};  // cycles of the pass under way, by PC
    long long cycles = 19 * passes + done[cpu6800.sregPC - Origin];
    EXPECT_EQ(cycles * 8, 48000LL * 149 - cpu6800.sCOUNT);
    EXPECT_NEAR(cycles, 894000, 20);
}

TEST_F(Sound6800, PowerOnFromTheResetVector)
{
    program({"NOP"}, 0xF123);
    setWord(0xFFFE, 0xF123);
    SRAM[0x0000] = 0x55;
    SRAM[0xAFFF] = 0x55;
    SRAM[0xB000] = 0x66;
    SetExplosionBaseCell(0x20000);
    cpu6800.sregPC = 0;
    cpu6800.sregD = 0x1234;
    cpu6800.cvsd = 500;
    sound6803.ecount = 9;
    sound6803.prev3 = 3;
    Run6800();
    EXPECT_EQ(cpu6800.sregPC, 0xF124);
    EXPECT_EQ(cpu6800.sregFI, 0xFF);
    EXPECT_EQ(cpu6800.sregD, 0);
    EXPECT_EQ(cpu6800.sCOUNT, 149 - 16);
    EXPECT_EQ(SRAM[0x0000], 0);
    EXPECT_EQ(SRAM[0xAFFF], 0);
    EXPECT_EQ(SRAM[0xB000], 0x66);
    EXPECT_EQ(sound6803.ExplosionTable, 0x20000 - 0x8000);
    EXPECT_EQ(sound6803.ecount, 0);
    EXPECT_EQ(sound6803.prev3, 0);
    EXPECT_EQ(cpu6800.cvsd, -16384);  // held at the floor: the speech bit is low
}

TEST_F(Sound6800, MailboxDeliversOneCommandPerCallAtOnce)
{
    program({"NOP"}, 0xE000);
    setWord(0xFFF8, 0xE000);
    cpu6800.sregFI = 0xFF;  // I set: the 6809-board entry does not wait
    cpu6800.SoundIndex = 5;
    cpu6800.AltSoundIndex = 7;
    cpu6800.sregPC = Origin;
    step();
    EXPECT_EQ(SRAM[0x0402], 5);
    EXPECT_EQ(cpu6800.sregPC, 0xE001);
    EXPECT_EQ(cpu6800.sregSP, 0x00FF);  // nothing pushed
    EXPECT_EQ(cpu6800.SoundIndex, 7);
    EXPECT_EQ(cpu6800.AltSoundIndex, 63);
    cpu6800.sregPC = Origin;
    step();
    EXPECT_EQ(SRAM[0x0402], 7);
    EXPECT_EQ(cpu6800.SoundIndex, 63);
    cpu6800.sregPC = Origin;
    SRAM[Origin] = 0x01;
    step();
    EXPECT_EQ(cpu6800.sregPC, Origin + 1);  // nothing delivered
}

uint8_t commandPort;

TEST_F(Sound6800, QueueDeliveryWaitsForIAndStartsExplosions)
{
    program({"BRA *"});
    program({"RTI"}, 0xE000);
    cpu6800.sregPC = Origin;
    setWord(0xFFF8, 0xE000);
    sound6803.CommandRegister = &commandPort;
    sound6803.ExplosionTable = 0x18000;
    cpu6800.trap = 3;
    const uint8_t queued[] = {0x81, 0x9F, 0x83};
    RAM[0xD280 + 126] = queued[0];
    RAM[0xD280 + 127] = queued[1];
    RAM[0xD280 + 0] = queued[2];
    RAM[0xD27E] = 126;
    RAM[0xD27F] = 1;  // three entries, wrapping at 128
    cpu6800.SoundIndex = 0;
    cpu6800.sregFI = 0xC0 | I;
    step();
    EXPECT_EQ(cpu6800.sregPC, Origin);  // I set: the request waits
    EXPECT_EQ(RAM[0xD27E], 126);

    const struct {
        uint8_t port;
        int32_t ecount, explosion;
        uint8_t head;
    } expected[] = {{1, 32768, 0x18000 + 0x8000, 127}, {31, 32768, 0x20000, 0}, {3, 32768, 0x18000 + 3 * 0x8000, 1}};
    for (const auto& e : expected) {
        cpu6800.sregFI = 0xC0;
        sound6803.ecount = 0;
        sound6803.explosion = 0x20000;
        uint16_t sp = cpu6800.sregSP;
        cpu6800.sCOUNT = 0;
        Run6800();  // delivery, then RTI (10 cycles) back to the loop
        EXPECT_EQ(commandPort, e.port);
        EXPECT_EQ(RAM[0xD27E], e.head);
        if (e.port != 31) {
            EXPECT_EQ(sound6803.ecount, e.ecount);
            EXPECT_EQ(sound6803.explosion, e.explosion);
        } else {
            EXPECT_EQ(sound6803.ecount, 0);
        }
        EXPECT_EQ(cpu6800.sregSP, sp);
        EXPECT_EQ(cpu6800.sregPC, Origin);
    }
    EXPECT_EQ(cpu6800.SoundIndex, 63);
}

// Power-on leaves I set, so the 6803 board's first command waits until the
// program clears I; the 6809 boards' mailbox enters at once.
TEST_F(Sound6800, AfterPowerOnTheQueueWaitsForCli)
{
    program({"CLI", "BRA *"}, 0xF100);
    program({"BRA *"}, 0xE000);
    setWord(0xFFFE, 0xF100);
    setWord(0xFFF8, 0xE000);
    sound6803.CommandRegister = &commandPort;
    cpu6800.trap = 3;
    RAM[0xD280] = 0x05;
    RAM[0xD27E] = 0;
    RAM[0xD27F] = 1;
    cpu6800.SoundIndex = 0;
    cpu6800.sregPC = 0;
    Run6800();  // power-on with CC 0xFF: nothing delivered, CLI runs
    EXPECT_EQ(RAM[0xD27E], 0);
    EXPECT_EQ(cpu6800.sregFI & I, 0);
    EXPECT_NE(cpu6800.sregPC, 0xE000);
    Run6800();
    EXPECT_EQ(RAM[0xD27E], 1);
    EXPECT_EQ(commandPort, 0x05);
    EXPECT_EQ(cpu6800.sregPC, 0xE000);
    EXPECT_EQ(cpu6800.SoundIndex, 63);

    SetUp();
    program({"BRA *"}, 0xF100);
    program({"BRA *"}, 0xE000);
    setWord(0xFFFE, 0xF100);
    setWord(0xFFF8, 0xE000);
    cpu6800.SoundIndex = 9;
    cpu6800.sregPC = 0;
    Run6800();
    EXPECT_EQ(SRAM[0x0402], 9);
    EXPECT_EQ(cpu6800.sregPC, 0xE000);
}

TEST_F(Sound6800, InterruptEntryStacksStateAndSetsI)
{
    setRegs(Regs{0x11, 0x22, 0x3344, 0x00FF, 0xC0 | Z});
    cpu6800.sregPC = 0xF555;
    setWord(0xFFFC, 0xE000);
    Interrupt6800(0xFFFC);
    EXPECT_EQ(cpu6800.sregSP, 0x00F8);
    const uint8_t frame[7] = {0xC0 | Z, 0x22, 0x11, 0x33, 0x44, 0xF5, 0x55};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(SRAM[0xF9 + i], frame[i]) << i;
    EXPECT_EQ(cpu6800.sregFI, 0xC0 | Z | I);
    EXPECT_EQ(cpu6800.sregPC, 0xE000);
}

TEST_F(Sound6800, StoreLimitAndPortTrap)
{
    // STAA to 0xC000 is dropped but sets N and Z.
    program({"STAA $C000"});
    SRAM[0xC000] = 0x11;
    cpu6800.sregD = 0x8000;
    step();
    EXPECT_EQ(SRAM[0xC000], 0x11);
    EXPECT_EQ(cpu6800.sregFI & (N | Z), N);

    program({"STAB $AFFF"});
    cpu6800.sregD = 0x0077;
    step();
    EXPECT_EQ(SRAM[0xAFFF], 0x77);

    // STX at 0xFFFF writes only the low byte, at 0x0000.
    program({"STX $FFFF"});
    cpu6800.sregX = 0x1234;
    SRAM[0xFFFF] = 0xEE;
    step();
    EXPECT_EQ(SRAM[0xFFFF], 0xEE);
    EXPECT_EQ(SRAM[0x0000], 0x34);

    // Port trap mode: a landed 8-bit store at 3 calls the trap after the store.
    cpu6800.trap = 3;
    program({"STAA $0003", "STAB <$03", "STD <$02", "STAA $0004"});
    cpu6800.sregD = 0x5AA5;
    step();
    EXPECT_EQ(portTrapCalls, 1);
    EXPECT_EQ(portTrapSaw, 0x5A);
    step();
    EXPECT_EQ(portTrapCalls, 2);
    EXPECT_EQ(portTrapSaw, 0xA5);
    step();  // STD direct (free) writes 2 and 3 without the trap, then STAA $0004
    EXPECT_EQ(portTrapCalls, 2);
    EXPECT_EQ(word(0x0002), 0x5AA5);
    EXPECT_EQ(SRAM[0x0004], 0x5A);

    // The 6809-board mode has no trap.
    cpu6800.trap = -1;
    program({"STAA $0003"});
    step();
    EXPECT_EQ(portTrapCalls, 2);
}

// Return addresses are written straight, also over the program image;
// PSHA there is dropped like any 8-bit store.
TEST_F(Sound6800, PushesAboveTheStoreLimit)
{
    program({"BSR 0", "PSHA"});
    cpu6800.sregSP = 0xC001;
    cpu6800.sregD = 0x9900;
    step();
    EXPECT_EQ(word(0xC000), Origin + 2);
    EXPECT_EQ(cpu6800.sregSP, 0xBFFF);
    SRAM[0xBFFF] = 0x11;
    step();
    EXPECT_EQ(SRAM[0xBFFF], 0x11);
    EXPECT_EQ(cpu6800.sregSP, 0xBFFE);
}

// SBA's overflow stays in CC when the call ends right after it.
TEST_F(Sound6800, FlagsPackedAtTheEndOfACall)
{
    program({"SBA"});
    cpu6800.sregD = 0x8001;
    cpu6800.sregFI = 0xC0;
    step();
    EXPECT_EQ(cpu6800.sregFI, 0xC0 | V);
}

TEST_F(Sound6800, OutputRangeAndIntegrator)
{
    std::memset(SRAM + 0xB000, 0x01, 0x5000);
    cpu6800.sregPC = 0xB000;
    struct Out {
        uint8_t dac;
        int16_t cvsd;
        bool speech;
        int16_t cvsdAfter;
        int sample;
    };
    const Out cases[] = {
        {0x80, 64, false, 0, 0},
        {0xFF, 16384, true, 16384, 18416},
        {0x00, -16384, false, -16384, -18432},
        {0x81, 16320, true, 16384, 16 + 16384},
    };
    for (const Out& o : cases) {
        SRAM[0x0400] = o.dac;
        SRAM[0x0401] = o.speech ? 0x08 : 0xF7;
        cpu6800.cvsd = o.cvsd;
        EXPECT_EQ(Run6800(), o.sample);
        EXPECT_EQ(cpu6800.cvsd, o.cvsdAfter);
    }
    // 512 samples with the speech bit high take the integrator end to end.
    cpu6800.cvsd = -16384;
    SRAM[0x0401] = 0x08;
    for (int i = 0; i < 511; ++i)
        Run6800();
    EXPECT_EQ(cpu6800.cvsd, 16320);
    Run6800();
    EXPECT_EQ(cpu6800.cvsd, 16384);
    Run6800();
    EXPECT_EQ(cpu6800.cvsd, 16384);
}

// Code that consumes no cycles (no program loaded: all skipped opcodes)
// still ends each call.
TEST_F(Sound6800, CallsEndOnCodeThatCostsNothing)
{
    cpu6800.sregPC = 0;  // power-on from an empty image
    for (int i = 0; i < 3; ++i)
        Run6800();
    SUCCEED();
    std::memset(SRAM, 0x04, sizeof SRAM);  // LSRD, free of charge
    cpu6800.sregPC = 0x1234;
    Run6800();
    SUCCEED();
}

// A run of skipped opcodes: the first 4096 of a call are free, each further
// one costs a cycle, and the call ends where the budget does (18.625 cycles a
// call, the overrun carried) or where the run meets an instruction.
TEST_F(Sound6800, RunsOfSkippedOpcodesSpendTheBudgetOneByOne)
{
    struct Case {
        const char* what;
        uint16_t from;
        uint8_t fill;                  // the run's bytes (cleared memory elsewhere)
        uint16_t other;                // one byte of the run set to `otherByte` (0: none)
        uint8_t otherByte;
        int calls;
        uint16_t pc;
        int32_t count;
    };
    const Case cases[] = {
        {"cleared memory", 0x1000, 0x00, 0, 0, 1, 0x2001, 141},
        {"a second call", 0x1000, 0x00, 0, 0, 2, 0x3013, 146},
        {"another skipped opcode", 0x1000, 0x12, 0, 0, 2, 0x3013, 146},
        {"one other skipped byte among zeros", 0x1000, 0x00, 0x1003, 0xFD, 1, 0x2001, 141},
        {"past the top of memory", 0xFFF0, 0x00, 0, 0, 1, 0x0FF1, 141},
        {"a NOP in the run", 0x1000, 0x00, 0x100A, 0x01, 1, 0x100B, 133},
        {"a NOP far into the run", 0x1000, 0x00, 0x1F37, 0x01, 1, 0x1F38, 133},
        {"a NOP at a block edge", 0x1000, 0x00, 0x1800, 0x01, 1, 0x1801, 133},
        {"a NOP ending a block", 0x1000, 0x00, 0x1440, 0x01, 1, 0x1441, 133},
        {"a NOP past the top of memory", 0xFFF0, 0x00, 0x0005, 0x01, 1, 0x0006, 133},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::memset(SRAM, c.fill, sizeof SRAM);
        if (c.other)
            SRAM[c.other] = c.otherByte;
        cpu6800.sregPC = c.from;
        cpu6800.sCOUNT = 0;
        for (int i = 0; i < c.calls; ++i)
            Run6800();
        EXPECT_EQ(cpu6800.sregPC, c.pc);
        EXPECT_EQ(cpu6800.sCOUNT, c.count);
    }
}

TEST_F(Sound6800, PowerOnResetsInterpreterState)
{
    cpu6800.sCOUNT = 5;
    cpu6800.trap = 3;
    cpu6800.SoundIndex = 1;
    sound6803.NMIdivider = 4;
    PowerOn6800();
    EXPECT_EQ(cpu6800.sregPC, 0);
    EXPECT_EQ(cpu6800.sCOUNT, 0);
    EXPECT_EQ(cpu6800.trap, -1);
    EXPECT_EQ(cpu6800.SoundIndex, 63);
    EXPECT_EQ(cpu6800.AltSoundIndex, 63);
    EXPECT_EQ(cpu6800.sregFI, 0xFF);
    EXPECT_EQ(cpu6800.cvsd, -16384);
    EXPECT_EQ(sound6803.NMIdivider, 0);
    EXPECT_EQ(sound6803.PortTrap, nullptr);
}

}  // namespace
