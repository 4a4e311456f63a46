// One instruction at a time: result, flags, cycles and untouched registers,
// for every instruction family of the 6809 interpreter.
#include "fixture6809.h"

namespace test6809 {
namespace {

constexpr uint16_t Mem = 0x2040;  // operand cell of the memory forms

struct Case {
    const char* code;
    Regs in;
    Regs out;
    int cycles;
    uint8_t memIn = 0, memOut = 0;  // the byte at Mem before and after
};

// X points at Mem, DP at its page, so "<$40", "$2040" and ",X" all reach it.
constexpr Regs R(uint8_t a, uint8_t b, uint8_t cc, uint16_t x = Mem, uint16_t y = 0, uint16_t u = 0x7000,
                 uint16_t s = 0x8000)
{
    return Regs{a, b, x, y, u, s, 0x20, cc};
}

class Instructions6809 : public Board6809 {
protected:
    void run(const Case& c)
    {
        SCOPED_TRACE(c.code);
        SetUp();
        encoder::Asm6809 a(Origin);
        a(c.code);
        a.loadInto(RAM);
        Rebase6809(Origin);
        setRegs(c.in);
        RAM[Mem] = c.memIn;
        EXPECT_EQ(step(), c.cycles);
        expectRegs(c.out);
        EXPECT_EQ(RAM[Mem], c.memOut);
        EXPECT_EQ(pc(), a.here());
    }
};

TEST_F(Instructions6809, EightBitArithmeticAndLogic)
{
    const Case cases[] = {
        {"ADDA #1", R(0x0F, 0, 0), R(0x10, 0, H), 2},
        {"ADDA #1", R(0x7F, 0, 0), R(0x80, 0, N | V | H), 2},
        {"ADDA #1", R(0xFF, 0, 0), R(0x00, 0, Z | C | H), 2},
        {"ADDB #$80", R(0, 0x80, 0), R(0, 0x00, Z | V | C), 2},
        {"ADCA #$10", R(0x0F, 0, C), R(0x20, 0, H), 2},
        {"ADCB #$FF", R(0, 0x00, C), R(0, 0x00, Z | C | H), 2},
        // The borrow out of the low nibble sets H, which the chip leaves undefined.
        {"SUBA #1", R(0x00, 0, 0), R(0xFF, 0, N | C | H), 2},
        {"SUBA #1", R(0x80, 0, 0), R(0x7F, 0, V | H), 2},
        {"SUBB #$10", R(0, 0x10, N), R(0, 0x00, Z), 2},
        {"SBCA #0", R(0x00, 0, C), R(0xFF, 0, N | C | H), 2},
        {"SBCB #1", R(0, 0x02, C), R(0, 0x00, Z), 2},
        {"CMPA #5", R(0x05, 0, N | C), R(0x05, 0, Z), 2},
        {"CMPB #$80", R(0, 0x7F, 0), R(0, 0x7F, N | V | C), 2},
        {"ANDA #$0F", R(0xF0, 0, V | C), R(0x00, 0, Z | C), 2},
        {"ANDB #$81", R(0, 0xFF, 0), R(0, 0x81, N), 2},
        {"BITA #$80", R(0x80, 0, V), R(0x80, 0, N), 2},
        {"BITB #$01", R(0, 0x02, 0), R(0, 0x02, Z), 2},
        {"LDA #0", R(0x55, 0, N | V), R(0x00, 0, Z), 2},
        {"LDB #$80", R(0, 0, C), R(0, 0x80, N | C), 2},
        {"EORA #$FF", R(0x0F, 0, 0), R(0xF0, 0, N), 2},
        {"EORB #$AA", R(0, 0xAA, 0), R(0, 0x00, Z), 2},
        {"ORA #$80", R(0x00, 0, V), R(0x80, 0, N), 2},
        {"ORB #0", R(0, 0x00, 0), R(0, 0x00, Z), 2},
        // E, F and I travel unchanged through arithmetic.
        {"ADDA #0", R(0, 0, E | F | I), R(0, 0, E | F | I | Z), 2},
    };
    for (const Case& c : cases)
        run(c);
}

TEST_F(Instructions6809, EightBitAddressingModesAndStores)
{
    const Case cases[] = {
        {"LDA <$40", R(0, 0, 0), R(0x55, 0, 0), 4, 0x55, 0x55},
        {"LDA $2040", R(0, 0, 0), R(0x55, 0, 0), 5, 0x55, 0x55},
        {"LDA ,X", R(0, 0, 0), R(0x55, 0, 0), 4, 0x55, 0x55},
        {"ADDB ,X+", R(0, 1, 0), R(0, 3, 0, Mem + 1), 6, 2, 2},
        {"SUBA $2040", R(3, 0, 0), R(1, 0, 0), 5, 2, 2},
        {"CMPB <$40", R(0, 2, 0), R(0, 2, Z), 4, 2, 2},
        {"STA <$40", R(0x80, 0, V), R(0x80, 0, N), 4, 0, 0x80},
        {"STB ,X", R(0, 0x00, 0), R(0, 0x00, Z), 4, 0x11, 0x00},
        {"STA $2040", R(0x7F, 0, 0), R(0x7F, 0, 0), 5, 0, 0x7F},
    };
    for (const Case& c : cases)
        run(c);
}

TEST_F(Instructions6809, SixteenBitArithmeticLoadsAndCompares)
{
    const Case cases[] = {
        {"ADDD #1", R(0x7F, 0xFF, 0), R(0x80, 0x00, N | V), 4},
        {"ADDD #1", R(0xFF, 0xFF, H), R(0x00, 0x00, Z | C | H), 4},
        {"ADDD $2040", R(0x00, 0x01, 0), R(0x12, 0x01, 0), 7, 0x12, 0x12},
        {"SUBD #1", R(0x00, 0x00, 0), R(0xFF, 0xFF, N | C), 4},
        {"SUBD #1", R(0x80, 0x00, 0), R(0x7F, 0xFF, V), 4},
        {"SUBD <$40", R(0x12, 0x00, 0), R(0x00, 0x00, Z), 6, 0x12, 0x12},
        {"CMPX #$2040", R(0, 0, N), R(0, 0, Z), 4},
        {"CMPX #$2041", R(0, 0, 0), R(0, 0, N | C), 4},
        {"CMPD #$0100", R(0x01, 0x00, 0), R(0x01, 0x00, Z), 5},
        {"CMPY #0", R(0, 0, 0, Mem, 0x8000), R(0, 0, N, Mem, 0x8000), 5},
        {"CMPU #1", R(0, 0, 0, Mem, 0, 0), R(0, 0, N | C, Mem, 0, 0), 5},
        {"CMPS #$8000", R(0, 0, 0, Mem, 0, 0x7000, 0), R(0, 0, N | V | C, Mem, 0, 0x7000, 0), 5},
        {"CMPX ,X", R(0, 0, 0), R(0, 0, N | C), 6, 0x30, 0x30},
        {"CMPY $2040", R(0, 0, 0), R(0, 0, N | C), 8, 0x01, 0x01},
        {"LDD #$8000", R(0, 0, V), R(0x80, 0x00, N), 3},
        {"LDX #0", R(0, 0, 0), R(0, 0, Z, 0), 3},
        {"LDY #$1234", R(0, 0, Z), R(0, 0, 0, Mem, 0x1234), 4},
        {"LDU #$8000", R(0, 0, 0), R(0, 0, N, Mem, 0, 0x8000), 3},
        {"LDS #$0100", R(0, 0, 0), R(0, 0, 0, Mem, 0, 0x7000, 0x0100), 4},
        {"LDX <$40", R(0, 0, 0), R(0, 0, 0, 0x5500), 5, 0x55, 0x55},
        {"LDY ,X", R(0, 0, 0), R(0, 0, N, Mem, 0x8000), 6, 0x80, 0x80},
        {"LDU $2040", R(0, 0, 0), R(0, 0, 0, Mem, 0, 0x0100), 6, 0x01, 0x01},
        {"LDS $2040", R(0, 0, 0), R(0, 0, 0, Mem, 0, 0x7000, 0x0100), 7, 0x01, 0x01},
        {"LDD ,X", R(0, 0, 0), R(0x01, 0x00, 0), 5, 0x01, 0x01},
        {"STD $2040", R(0x80, 0x01, V), R(0x80, 0x01, N), 6, 0, 0x80},
        {"STX <$40", R(0, 0, 0), R(0, 0, 0), 5, 0, 0x20},
        {"STY $2040", R(0, 0, 0, Mem, 0), R(0, 0, Z, Mem, 0), 7, 0xFF, 0x00},
        {"STU ,X", R(0, 0, 0), R(0, 0, 0), 5, 0, 0x70},
        {"STS <$40", R(0, 0, 0), R(0, 0, N), 6, 0, 0x80},
    };
    for (const Case& c : cases)
        run(c);
}

TEST_F(Instructions6809, ReadModifyWrite)
{
    const Case cases[] = {
        // NEG always clears V; C unless the operand was 0; H is the nibble borrow.
        {"NEGA", R(0x80, 0, 0), R(0x80, 0, N | C), 2},
        {"NEGA", R(0x00, 0, V | C), R(0x00, 0, Z), 2},
        {"NEGB", R(0, 0x01, 0), R(0, 0xFF, N | C | H), 2},
        {"COMA", R(0x00, 0, V), R(0xFF, 0, N | C), 2},
        {"COMB", R(0, 0xFF, 0), R(0, 0x00, Z | C), 2},
        {"LSRA", R(0x01, 0, N | V), R(0x00, 0, Z | C | V), 2},
        {"LSRB", R(0, 0x80, C), R(0, 0x40, 0), 2},
        {"RORA", R(0x01, 0, C), R(0x80, 0, N | C), 2},
        {"RORB", R(0, 0x02, 0), R(0, 0x01, 0), 2},
        // ASR sets H from bit 4 of the result.
        {"ASRA", R(0x81, 0, 0), R(0xC0, 0, N | C), 2},
        {"ASRB", R(0, 0x20, 0), R(0, 0x10, H), 2},
        // ASL sets H from bit 3 of the operand.
        {"ASLA", R(0x40, 0, 0), R(0x80, 0, N | V), 2},
        {"ASLA", R(0x08, 0, 0), R(0x10, 0, H), 2},
        {"ASLB", R(0, 0x80, 0), R(0, 0x00, Z | V | C), 2},
        {"LSLB", R(0, 0xC0, 0), R(0, 0x80, N | C), 2},
        // ROL also sets H from bit 3 of the operand.
        {"ROLA", R(0x08, 0, 0), R(0x10, 0, H), 2},
        {"ROLA", R(0x80, 0, C), R(0x01, 0, V | C), 2},
        {"ROLB", R(0, 0x40, C), R(0, 0x81, N | V), 2},
        {"DECA", R(0x80, 0, C), R(0x7F, 0, V | C), 2},
        {"DECB", R(0, 0x01, 0), R(0, 0x00, Z), 2},
        {"INCA", R(0x7F, 0, 0), R(0x80, 0, N | V), 2},
        {"INCB", R(0, 0xFF, C), R(0, 0x00, Z | C), 2},
        {"TSTA", R(0x80, 0, V | C), R(0x80, 0, N | C), 2},
        {"TSTB", R(0, 0, 0), R(0, 0, Z), 2},
        {"CLRA", R(0x12, 0, N | V | C), R(0x00, 0, Z), 2},
        {"CLRB", R(0, 0x34, 0), R(0, 0x00, Z), 2},
        {"NEG <$40", R(0, 0, 0), R(0, 0, N | C), 6, 0x80, 0x80},
        {"COM ,X", R(0, 0, 0), R(0, 0, N | C), 6, 0x0F, 0xF0},
        {"LSR $2040", R(0, 0, 0), R(0, 0, Z | C), 7, 0x01, 0x00},
        {"ROR <$40", R(0, 0, C), R(0, 0, N), 6, 0x00, 0x80},
        {"ASR ,X", R(0, 0, 0), R(0, 0, N), 6, 0x80, 0xC0},
        {"ASL $2040", R(0, 0, 0), R(0, 0, V | C), 7, 0x81, 0x02},
        {"ROL <$40", R(0, 0, C), R(0, 0, 0), 6, 0x00, 0x01},
        {"DEC ,X", R(0, 0, 0), R(0, 0, N), 6, 0x00, 0xFF},
        {"INC $2040", R(0, 0, 0), R(0, 0, Z), 7, 0xFF, 0x00},
        {"TST <$40", R(0, 0, V), R(0, 0, N), 6, 0x80, 0x80},
        {"CLR $2040", R(0, 0, C), R(0, 0, Z), 7, 0x55, 0x00},
    };
    for (const Case& c : cases)
        run(c);
}

TEST_F(Instructions6809, MiscellaneousInherent)
{
    const Case cases[] = {
        {"NOP", R(1, 2, 0x0F), R(1, 2, 0x0F), 2},
        // DAA: 0x99 + 0x01 left 0x9A; the adjust gives 0x00 with C and Z.
        {"DAA", R(0x9A, 0, 0), R(0x00, 0, Z | C), 2},
        {"DAA", R(0x1B, 0, 0), R(0x21, 0, 0), 2},
        {"DAA", R(0x12, 0, H), R(0x18, 0, H), 2},
        {"DAA", R(0x0A, 0, V), R(0x10, 0, V), 2},  // V is left as it was
        {"DAA", R(0x00, 0, C), R(0x60, 0, C), 2},
        {"MUL", R(0x10, 0x10, Z | C), R(0x01, 0x00, 0), 11},
        {"MUL", R(0x0C, 0x0C, 0), R(0x00, 0x90, C), 11},
        {"MUL", R(0x00, 0x05, 0), R(0x00, 0x00, Z), 11},
        {"SEX", R(0x00, 0x80, 0), R(0xFF, 0x80, N), 2},
        {"SEX", R(0xFF, 0x00, N), R(0x00, 0x00, Z), 2},
        {"ABX", R(0, 0x02, 0x0F, 0xFFFF), R(0, 0x02, 0x0F, 0x0001), 3},
        {"ORCC #$01", R(0, 0, 0), R(0, 0, C), 3},
        {"ANDCC #$FE", R(0, 0, 0xFF), R(0, 0, 0xFE), 3},
        {"LEAX 1,X", R(0, 0, 0, 0xFFFF), R(0, 0, Z, 0x0000), 5},
        {"LEAY -1,Y", R(0, 0, Z, Mem, 2), R(0, 0, 0, Mem, 1), 5},
        {"LEAS -2,S", R(0, 0, Z), R(0, 0, Z, Mem, 0, 0x7000, 0x7FFE), 5},
        {"LEAU ,X", R(0, 0, 0), R(0, 0, 0, Mem, 0, Mem), 4},
        // The address is taken after the increment: LEAX ,X+ keeps X.
        {"LEAX ,X+", R(0, 0, 0), R(0, 0, 0), 6},
        {"LEAY ,X++", R(0, 0, Z), R(0, 0, 0, Mem + 2, Mem), 7},
    };
    for (const Case& c : cases)
        run(c);
}

TEST_F(Instructions6809, TransfersAndExchanges)
{
    const Case cases[] = {
        {"TFR A,B", R(0x12, 0x34, 0), R(0x12, 0x12, 0), 7},
        {"TFR X,Y", R(0, 0, 0, 0x1234, 0), R(0, 0, 0, 0x1234, 0x1234), 7},
        {"TFR D,S", R(0x12, 0x34, 0), R(0x12, 0x34, 0, Mem, 0, 0x7000, 0x1234), 7},
        {"TFR A,DP", R(0x40, 0, 0), Regs{0x40, 0, Mem, 0, 0x7000, 0x8000, 0x40, 0}, 7},
        // CC as a source is rebuilt with E, F and I as they stand.
        {"TFR CC,A", R(0x00, 0, E | F | I | N | C), R(E | F | I | N | C, 0, E | F | I | N | C), 7},
        {"TFR B,CC", R(0, 0x0F, 0), R(0, 0x0F, 0x0F), 7},
        // Different widths, a register with itself and unnamed codes change nothing.
        {"TFR A,X", R(0x12, 0, 0), R(0x12, 0, 0), 7},
        {"TFR X,X", R(0, 0, 0), R(0, 0, 0), 7},
        {"EXG A,Y", R(0x12, 0, 0, Mem, 0x3456), R(0x12, 0, 0, Mem, 0x3456), 8},
        {"EXG A,B", R(0x12, 0x34, 0), R(0x34, 0x12, 0), 8},
        {"EXG D,X", R(0x12, 0x34, 0, 0x5678), R(0x56, 0x78, 0, 0x1234), 8},
        {"EXG CC,B", R(0, 0x01, Z), R(0, Z, C), 8},
        {"EXG U,S", R(0, 0, 0, Mem, 0, 0x1111, 0x2222), R(0, 0, 0, Mem, 0, 0x2222, 0x1111), 8},
    };
    for (const Case& c : cases)
        run(c);
}

TEST_F(Instructions6809, UnnamedRegisterCodesDoNothing)
{
    for (uint8_t post : {0x16, 0x67, 0x8C, 0xC8, 0xFF, 0x0F, 0x18}) {
        SCOPED_TRACE(int(post));
        SetUp();
        RAM[Origin] = 0x1F;
        RAM[Origin + 1] = post;
        setRegs(R(0x12, 0x34, 0x05));
        EXPECT_EQ(step(), 7);
        expectRegs(R(0x12, 0x34, 0x05));
        EXPECT_EQ(pc(), Origin + 2);
    }
}

// Every TFR and EXG post byte: registers of one width are copied or
// swapped; a register with itself, different widths and the codes 6, 7 and
// 0xC to 0xF leave everything as it was. PC as a source is the address after
// the instruction; CC as a source is the whole rebuilt CC.
TEST_F(Instructions6809, EveryTransferAndExchangePostByte)
{
    const int width[16] = {16, 16, 16, 16, 16, 16, 0, 0, 8, 8, 8, 8, 0, 0, 0, 0};
    const uint16_t next = Origin + 2;
    for (uint8_t opcode : {uint8_t(0x1F), uint8_t(0x1E)}) {
        const bool exchange = opcode == 0x1E;
        for (int post = 0; post < 256; ++post) {
            SCOPED_TRACE(testing::Message() << (exchange ? "EXG" : "TFR") << " 0x" << std::hex << post);
            SetUp();
            RAM[Origin] = opcode;
            RAM[Origin + 1] = uint8_t(post);
            // D X Y U S PC, -, -, A B CC DP
            uint16_t value[12] = {0x1122, 0x3344, 0x5566, 0x7788, 0x99AA, next, 0, 0, 0x11, 0x22, Z | C, 0xBB};
            setRegs(Regs{0x11, 0x22, 0x3344, 0x5566, 0x7788, 0x99AA, 0xBB, Z | C});
            int source = post >> 4, target = post & 15;
            if (width[source] != 0 && width[source] == width[target] && source != target) {
                uint16_t moved = value[source];
                if (exchange)
                    value[source] = value[target];
                value[target] = moved;
                // A and B are the halves of D.
                if (source == 0 || target == 0) {
                    value[8] = value[0] >> 8;
                    value[9] = value[0] & 0xFF;
                } else if ((source >= 8 && source <= 9) || (target >= 8 && target <= 9)) {
                    value[0] = uint16_t(value[8] << 8 | value[9]);
                }
            }
            EXPECT_EQ(step(), exchange ? 8 : 7);
            EXPECT_EQ(cpu6809.regD, value[0]);
            EXPECT_EQ(cpu6809.regX, value[1]);
            EXPECT_EQ(cpu6809.regY, value[2]);
            EXPECT_EQ(cpu6809.regU, value[3]);
            EXPECT_EQ(cpu6809.regSP, value[4]);
            EXPECT_EQ(pc(), value[5]);
            EXPECT_EQ(cpu6809.regFI, value[10]);
            EXPECT_EQ(cpu6809.regDP, value[11]);
        }
    }
}

// PSHS, PULS, PSHU and PULU cost 5 plus one per register named, for every
// post byte.
TEST_F(Instructions6809, StackInstructionCostForEveryPostByte)
{
    for (uint8_t opcode = 0x34; opcode <= 0x37; ++opcode) {
        for (int post = 0; post < 256; ++post) {
            SCOPED_TRACE(testing::Message() << std::hex << int(opcode) << " " << post);
            SetUp();
            RAM[Origin] = opcode;
            RAM[Origin + 1] = uint8_t(post);
            setRegs(Regs{0, 0, 0, 0, 0x6000, 0x7000, 0, 0});
            EXPECT_EQ(step(), 5 + __builtin_popcount(unsigned(post)));
        }
    }
}

TEST_F(Instructions6809, TransferIntoAndOutOfPc)
{
    program({"TFR X,PC"});
    cpu6809.regX = 0x3000;
    EXPECT_EQ(step(), 7);
    EXPECT_EQ(pc(), 0x3000);

    // EXG D,PC jumps to D and leaves there the address after the EXG.
    program({"EXG D,PC"});
    cpu6809.regD = 0x4000;
    EXPECT_EQ(step(), 8);
    EXPECT_EQ(pc(), 0x4000);
    EXPECT_EQ(cpu6809.regD, Origin + 2);

    program({"TFR PC,Y"});
    step();
    EXPECT_EQ(cpu6809.regY, Origin + 2);
}

struct BranchCase {
    int condition;
    uint8_t cc;
    bool taken;
};

TEST_F(Instructions6809, BranchConditionsShortAndLong)
{
    const BranchCase cases[] = {
        {0x0, 0, true},      {0x1, 0xFF, false},  {0x2, 0, true},      {0x2, C, false},
        {0x2, Z, false},     {0x3, C, true},      {0x3, Z, true},      {0x3, 0, false},
        {0x4, 0, true},      {0x4, C, false},     {0x5, C, true},      {0x6, 0, true},
        {0x6, Z, false},     {0x7, Z, true},      {0x8, V, false},     {0x9, V, true},
        {0xA, N, false},     {0xB, N, true},      {0xC, N | V, true},  {0xC, N, false},
        {0xD, V, true},      {0xD, 0, false},     {0xE, 0, true},      {0xE, Z, false},
        {0xE, N, false},     {0xF, Z, true},      {0xF, N, true},      {0xF, N | V, false},
    };
    for (const BranchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "condition " << c.condition << " cc " << int(c.cc));
        SetUp();
        RAM[Origin] = uint8_t(0x20 + c.condition);
        RAM[Origin + 1] = 0x10;
        cpu6809.regFI = c.cc;
        EXPECT_EQ(step(), 3);
        EXPECT_EQ(pc(), c.taken ? Origin + 0x12 : Origin + 2);
        EXPECT_EQ(cpu6809.regFI, c.cc);
        if (c.condition == 0)
            continue;  // 0x10 0x20 is not an instruction
        // Long forms cost 5 cycles whether taken or not.
        SetUp();
        RAM[Origin] = 0x10;
        RAM[Origin + 1] = uint8_t(0x20 + c.condition);
        setWord(Origin + 2, 0x1000);
        cpu6809.regFI = c.cc;
        EXPECT_EQ(step(), 5);
        EXPECT_EQ(pc(), c.taken ? Origin + 0x1004 : Origin + 4);
    }
}

TEST_F(Instructions6809, JumpsAndSubroutines)
{
    struct Flow {
        const char* code;
        uint16_t target;
        int cycles;
        bool pushes;
    };
    const Flow cases[] = {
        {"BRA -2", Origin, 3, false},
        {"LBRA $1000", Origin + 0x1003, 5, false},
        {"BSR $10", Origin + 0x12, 7, true},
        {"LBSR $1000", Origin + 0x1003, 9, true},
        {"JSR $3000", 0x3000, 8, true},
        {"JSR <$40", 0x2040, 7, true},
        {"JSR ,X", Mem, 7, true},
        {"JSR [,X]", 0x3344, 10, true},
        {"JMP $3000", 0x3000, 4, false},
        {"JMP <$40", 0x2040, 3, false},
        {"JMP 2,X", Mem + 2, 4, false},
    };
    for (const Flow& f : cases) {
        SCOPED_TRACE(f.code);
        SetUp();
        encoder::Asm6809 a(Origin);
        a(f.code);
        a.loadInto(RAM);
        Rebase6809(Origin);
        setRegs(R(0, 0, 0));
        setWord(Mem, 0x3344);
        EXPECT_EQ(step(), f.cycles);
        EXPECT_EQ(pc(), f.target);
        if (f.pushes) {
            EXPECT_EQ(cpu6809.regSP, 0x7FFE);
            EXPECT_EQ(word(0x7FFE), a.here());
        } else {
            EXPECT_EQ(cpu6809.regSP, 0x8000);
        }
    }

    program({"RTS"});
    cpu6809.regSP = 0x7FFE;
    setWord(0x7FFE, 0x2345);
    EXPECT_EQ(step(), 5);
    EXPECT_EQ(pc(), 0x2345);
    EXPECT_EQ(cpu6809.regSP, 0x8000);
}

TEST_F(Instructions6809, StackCostsAndLayout)
{
    // PSHS #$FF costs 13: 5 plus one per register named, 16-bit ones too.
    program({"PSHS PC,U,Y,X,DP,B,A,CC"});
    setRegs(Regs{0xAA, 0xBB, 0x1111, 0x2222, 0x3333, 0x8000, 0x44, N | C});
    EXPECT_EQ(step(), 13);
    EXPECT_EQ(cpu6809.regSP, 0x8000 - 12);
    const uint8_t expected[12] = {N | C, 0xAA, 0xBB, 0x44, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x10, 0x02};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(RAM[0x8000 - 12 + i], expected[i]) << i;

    // PULS pulls them back in the opposite order; PC last, re-based.
    program({"PULS PC,U,Y,X,DP,B,A,CC"}, 0x1100);
    setRegs(Regs{0, 0, 0, 0, 0, 0x8000 - 12, 0, 0});
    EXPECT_EQ(step(), 13);
    expectRegs(Regs{0xAA, 0xBB, 0x1111, 0x2222, 0x3333, 0x8000, 0x44, N | C});
    EXPECT_EQ(pc(), Origin + 2);

    // PULS X alone costs 6.
    program({"PULS X"});
    cpu6809.regSP = 0x7000;
    setWord(0x7000, 0xBEEF);
    EXPECT_EQ(step(), 6);
    EXPECT_EQ(cpu6809.regX, 0xBEEF);

    // PSHU pushes S at bit 6; PULU pulls it.
    program({"PSHU S,A"});
    setRegs(Regs{0x5A, 0, 0, 0, 0x6000, 0x8000, 0, 0});
    EXPECT_EQ(step(), 7);
    EXPECT_EQ(cpu6809.regU, 0x6000 - 3);
    EXPECT_EQ(RAM[0x5FFD], 0x5A);
    EXPECT_EQ(word(0x5FFE), 0x8000);
    program({"PULU S,A"});
    EXPECT_EQ(step(), 7);
    EXPECT_EQ(cpu6809.regU, 0x6000);
    EXPECT_EQ(cpu6809.regSP, 0x8000);
}

TEST_F(Instructions6809, UndefinedOpcodesAreFreeOneByteNoOperations)
{
    const uint8_t undefined[] = {0x02, 0x05, 0x0B, 0x14, 0x15, 0x18, 0x1B, 0x38, 0x3E, 0x41, 0x42,
                                 0x45, 0x4B, 0x4E, 0x51, 0x52, 0x55, 0x5B, 0x5E, 0x61, 0x62, 0x65,
                                 0x6B, 0x71, 0x72, 0x75, 0x7B, 0x87, 0x8F, 0xC7, 0xCD, 0xCF};
    for (uint8_t op : undefined) {
        SCOPED_TRACE(int(op));
        SetUp();
        RAM[Origin] = op;
        RAM[Origin + 1] = 0x12;  // NOP
        setRegs(R(1, 2, 0x0F));
        EXPECT_EQ(step(), 2);  // only the NOP costs
        expectRegs(R(1, 2, 0x0F));
        EXPECT_EQ(pc(), Origin + 2);
    }
}

TEST_F(Instructions6809, UndefinedPrefixedPairsConsumeTwoBytesFree)
{
    for (int page : {0x10, 0x11}) {
        for (int op = 0; op < 256; ++op) {
            if (core6809::OpcodeDefined(page, uint8_t(op)))
                continue;
            SCOPED_TRACE(testing::Message() << page << " " << op);
            SetUp();
            RAM[Origin] = uint8_t(page);
            RAM[Origin + 1] = uint8_t(op);
            RAM[Origin + 2] = 0x12;  // NOP
            setRegs(R(1, 2, 0x0F));
            EXPECT_EQ(step(), 2);
            expectRegs(R(1, 2, 0x0F));
            EXPECT_EQ(pc(), Origin + 3);
        }
    }
}


// Cycles of every page-0 opcode, from the MC6809 datasheet with this
// interpreter's departures (SYNC 13 a pass, TFR 7, stack instructions 5 plus
// one per register, long conditional branches 5). 0: undefined code, free.
// -1: the restart trap and the two prefixes, tested on their own. Operand
// bytes 0x84 0x00 0x00 follow each opcode: indexed forms use ,X (no extra
// cycles) and stack instructions name PC and B (5 + 2).
constexpr int8_t kPage0Cycles[256] = {
    // 0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F
    6, -1, 0,  6,  6,  0,  6,  6,  6,  6,  6,  0,  6,  6,  3,  6,   // 0x00 direct
    -1, -1, 2, 13, 0,  0,  5,  9,  0,  2,  3,  0,  3,  2,  8,  7,   // 0x10
    3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,   // 0x20 branches
    4,  4,  4,  4,  7,  7,  7,  7,  0,  5,  3,  6,  20, 11, 0,  19,  // 0x30
    2,  0,  0,  2,  2,  0,  2,  2,  2,  2,  2,  0,  2,  2,  0,  2,   // 0x40 A
    2,  0,  0,  2,  2,  0,  2,  2,  2,  2,  2,  0,  2,  2,  0,  2,   // 0x50 B
    6,  0,  0,  6,  6,  0,  6,  6,  6,  6,  6,  0,  6,  6,  3,  6,   // 0x60 indexed
    7,  0,  0,  7,  7,  0,  7,  7,  7,  7,  7,  0,  7,  7,  4,  7,   // 0x70 extended
    2,  2,  2,  4,  2,  2,  2,  0,  2,  2,  2,  2,  4,  7,  3,  0,   // 0x80 immediate
    4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  7,  5,  5,   // 0x90 direct
    4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  7,  5,  5,   // 0xA0 indexed
    5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  7,  8,  6,  6,   // 0xB0 extended
    2,  2,  2,  4,  2,  2,  2,  0,  2,  2,  2,  2,  3,  0,  3,  0,   // 0xC0 immediate
    4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,   // 0xD0 direct
    4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,   // 0xE0 indexed
    5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  6,  6,  6,  6,   // 0xF0 extended
};

struct PrefixedCycles {
    uint8_t opcode;
    int cycles;
};

// The only instructions behind the prefixes; every other pair is free.
constexpr PrefixedCycles kPage10Cycles[] = {
    {0x21, 5}, {0x22, 5}, {0x23, 5}, {0x24, 5}, {0x25, 5}, {0x26, 5}, {0x27, 5}, {0x28, 5},
    {0x29, 5}, {0x2A, 5}, {0x2B, 5}, {0x2C, 5}, {0x2D, 5}, {0x2E, 5}, {0x2F, 5}, {0x3F, 20},
    {0x83, 5}, {0x8C, 5}, {0x8E, 4}, {0x93, 7}, {0x9C, 7}, {0x9E, 6}, {0x9F, 6}, {0xA3, 7},
    {0xAC, 7}, {0xAE, 6}, {0xAF, 6}, {0xB3, 8}, {0xBC, 8}, {0xBE, 7}, {0xBF, 7}, {0xCE, 4},
    {0xDE, 6}, {0xDF, 6}, {0xEE, 6}, {0xEF, 6}, {0xFE, 7}, {0xFF, 7},
};
constexpr PrefixedCycles kPage11Cycles[] = {
    {0x3F, 20}, {0x83, 5}, {0x8C, 5}, {0x93, 7}, {0x9C, 7}, {0xA3, 7}, {0xAC, 7}, {0xB3, 8}, {0xBC, 8},
};

class OpcodeCycles6809 : public Board6809 {
protected:
    // Runs one instruction (prefix, opcode, operand bytes) and returns its cost.
    int cost(std::initializer_list<uint8_t> instruction)
    {
        SetUp();
        uint16_t at = Origin;
        for (uint8_t b : instruction)
            RAM[at++] = b;
        for (uint8_t b : {0x84, 0x00, 0x00})
            RAM[at++] = b;
        setRegs(Regs{0, 0, 0x2000, 0x3000, 0x7000, 0x8000, 0, 0});
        return step();
    }
};

TEST_F(OpcodeCycles6809, EveryPageZeroOpcode)
{
    for (int op = 0; op < 256; ++op) {
        int expected = kPage0Cycles[op];
        if (expected < 0)
            continue;
        SCOPED_TRACE(testing::Message() << "opcode 0x" << std::hex << op);
        EXPECT_EQ(core6809::OpcodeDefined(0, uint8_t(op)), expected != 0);
        if (expected != 0) {
            EXPECT_EQ(cost({uint8_t(op)}), expected);
        }
    }
}

TEST_F(OpcodeCycles6809, EveryPrefixedOpcode)
{
    struct Page {
        uint8_t prefix;
        const PrefixedCycles* rows;
        size_t count;
    };
    for (const Page& page : {Page{0x10, kPage10Cycles, std::size(kPage10Cycles)},
                             Page{0x11, kPage11Cycles, std::size(kPage11Cycles)}}) {
        int expected[256] = {};
        for (size_t i = 0; i < page.count; ++i)
            expected[page.rows[i].opcode] = page.rows[i].cycles;
        for (int op = 0; op < 256; ++op) {
            SCOPED_TRACE(testing::Message() << "pair 0x" << std::hex << int(page.prefix) << " 0x" << op);
            EXPECT_EQ(core6809::OpcodeDefined(page.prefix, uint8_t(op)), expected[op] != 0);
            if (expected[op] != 0) {
                EXPECT_EQ(cost({page.prefix, uint8_t(op)}), expected[op]);
            }
        }
    }
}


// Within one slice the flags pass between instructions as working values;
// every consumer (branches, CC rebuilt for TFR) must read them as the real
// flags. Each program runs in one call, with nothing packed in between.
class SliceFlags6809 : public Board6809 {
protected:
    void runInOneSlice(std::vector<std::string> lines)
    {
        SetUp();
        lines.push_back("BRA *");
        program(lines);
        setRegs(Regs{0, 0, 0, 0, 0x7000, 0x8000, 0, 0});
        std::fill(std::begin(bus6809.FrameExit), std::end(bus6809.FrameExit), 1);
        cpu6809.COUNT = 200;
        Run6809();
    }
};

TEST_F(SliceFlags6809, BranchesReadFlagsLeftByTheInstructionBefore)
{
    struct BranchAfter {
        std::vector<std::string> code;
        const char* branch;
        bool taken;
    };
    const BranchAfter cases[] = {
        {{"LDA #$7F", "CMPA #$80"}, "BGE", true},  // 127 - (-128) overflows: N and V both set
        {{"LDA #$80", "CMPA #$01"}, "BLT", true},
        {{"LDA #$80", "CMPA #$01"}, "BMI", false},
        {{"LDA #$7F", "ADDA #1"}, "BGT", true},
        {{"LDA #$50", "SUBA #$B0"}, "BVS", true},
        {{"LDD #$8000", "CMPD #1"}, "BLT", true},
        {{"LDX #1", "CMPX #2"}, "BLO", true},
        {{"LDX #1", "CMPX #2"}, "BHI", false},
        {{"LDA #1", "CMPA #1"}, "BLS", true},
        {{"LDD #$7FFF", "ADDD #1"}, "BVS", true},
        {{"LDD #$7FFF", "ADDD #1"}, "BMI", true},
        {{"LDD #$FFFF", "ADDD #1"}, "BEQ", true},
        {{"LDD #$FFFF", "ADDD #1"}, "BCS", true},
        {{"LDA #$80", "DECA"}, "BVS", true},
        {{"LDA #$FF", "INCA"}, "BEQ", true},
        {{"LDA #$FF", "INCA"}, "BCS", false},  // INC leaves C alone
        {{"LDA #$81", "LSRA"}, "BCS", true},
        {{"LDA #$40", "ASLA"}, "BVS", true},
        {{"LDA #$01", "NEGA"}, "BCS", true},
        {{"CLRA", "NEGA"}, "BCS", false},
        {{"ORCC #$01", "LDA #1", "ROLA"}, "BCC", true},
        {{"ORCC #$01", "LDA #0", "SBCA #0"}, "BCS", true},
        {{"ORCC #$01", "LDA #$FF", "ADCA #0"}, "BEQ", true},
        {{"LDB #$80", "SEX"}, "BMI", true},
        {{"LDX #$FFFF", "LEAX 1,X"}, "BEQ", true},
        {{"LDA #$10", "LDB #$10", "MUL"}, "BNE", true},  // D = 0x0100
        {{"LDA #$0C", "LDB #$0C", "MUL"}, "BCS", true},  // bit 7 of B = 0x90
        {{"LDA #$99", "ADDA #$01", "DAA"}, "BEQ", true},
        {{"LDA #$99", "ADDA #$01", "DAA"}, "BCS", true},
    };
    for (const BranchAfter& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code.back() << " then " << c.branch);
        // Y stays 0 when the branch skips the LEAY.
        std::vector<std::string> lines = {"LDY #0"};
        lines.insert(lines.end(), c.code.begin(), c.code.end());
        lines.push_back(std::string(c.branch) + " 2");
        lines.push_back("LEAY 1,Y");
        runInOneSlice(lines);
        EXPECT_EQ(cpu6809.regY, c.taken ? 0 : 1);
    }
}

TEST_F(SliceFlags6809, ConditionCodesRebuiltFromWorkingValues)
{
    struct CcAfter {
        std::vector<std::string> code;
        uint8_t a, cc;
    };
    const CcAfter cases[] = {
        {{"LDA #$7F", "ADDA #1"}, 0x80, N | V | H},
        {{"LDA #$09", "ADDA #$09", "DAA"}, 0x18, H},  // DAA uses ADDA's half carry
        {{"LDA #$80", "NEGA"}, 0x80, N | C},
        {{"LDA #$08", "ROLA"}, 0x10, H},
        {{"LDA #$00", "SUBA #$01"}, 0xFF, N | C | H},
        {{"LDD #$8000", "SUBD #1"}, 0x7F, V},
        {{"LDA #$0C", "LDB #$0C", "MUL"}, 0x00, C},
        {{"LDA #$F0", "ASRA"}, 0xF8, N | H},
        {{"ORCC #$50", "LDA #0"}, 0x00, I | F | Z},
    };
    for (const CcAfter& c : cases) {
        SCOPED_TRACE(c.code.back());
        std::vector<std::string> lines = c.code;
        lines.push_back("TFR CC,B");
        runInOneSlice(lines);
        EXPECT_EQ(cpu6809.regD >> 8, c.a);
        EXPECT_EQ(cpu6809.regD & 0xFF, c.cc);
    }
}

}  // namespace
}  // namespace test6809
