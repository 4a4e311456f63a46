// Indexed post bytes: effective address, extra cycles, register changes and
// bytes consumed, including the post bytes the chip leaves undefined.
#include "fixture6809.h"

namespace test6809 {
namespace {

class Indexed6809 : public Board6809 {};

struct PostCase {
    uint8_t post;
    std::vector<uint8_t> offset;  // bytes after the post byte
    uint16_t ea;
    unsigned ticks;
    uint16_t x, y, u, s;  // index registers after the decode
};

// X 0x1000, Y 0x2000, U 0x3000, S 0x4000, D 0x80FF (A -128, B -1); the
// post byte sits at 0x0500, so PC after it is 0x0501 + offset bytes.
// Pointer cells hold their own address + 0x1111.
TEST_F(Indexed6809, PostByteTable)
{
    const PostCase cases[] = {
        {0x1F, {}, 0x0FFF, 1, 0x1000, 0x2000, 0x3000, 0x4000},  // -1,X
        {0x10, {}, 0x0FF0, 1, 0x1000, 0x2000, 0x3000, 0x4000},  // -16,X
        {0x2F, {}, 0x200F, 1, 0x1000, 0x2000, 0x3000, 0x4000},  // 15,Y
        {0x80, {}, 0x1000, 2, 0x1001, 0x2000, 0x3000, 0x4000},  // ,X+
        {0xA1, {}, 0x2000, 3, 0x1000, 0x2002, 0x3000, 0x4000},  // ,Y++
        {0xC2, {}, 0x2FFF, 2, 0x1000, 0x2000, 0x2FFF, 0x4000},  // ,-U
        {0xE3, {}, 0x3FFE, 3, 0x1000, 0x2000, 0x3000, 0x3FFE},  // ,--S
        {0x84, {}, 0x1000, 0, 0x1000, 0x2000, 0x3000, 0x4000},  // ,X
        {0x85, {}, 0x0FFF, 1, 0x1000, 0x2000, 0x3000, 0x4000},  // B,X
        {0x86, {}, 0x0F80, 1, 0x1000, 0x2000, 0x3000, 0x4000},  // A,X
        {0x88, {0x80}, 0x0F80, 1, 0x1000, 0x2000, 0x3000, 0x4000},  // d8,X
        {0xA9, {0x12, 0x34}, 0x3234, 4, 0x1000, 0x2000, 0x3000, 0x4000},  // d16,Y
        {0x8B, {}, 0x90FF, 4, 0x1000, 0x2000, 0x3000, 0x4000},  // D,X
        {0x8C, {0x10}, 0x0512, 1, 0x1000, 0x2000, 0x3000, 0x4000},  // d8,PCR
        {0xEC, {0xFE}, 0x0500, 1, 0x1000, 0x2000, 0x3000, 0x4000},  // register bits ignored
        {0x8D, {0x01, 0x00}, 0x0603, 5, 0x1000, 0x2000, 0x3000, 0x4000},  // d16,PCR
        // Mode 0xF direct form: the following address itself, 2 extra cycles.
        {0x8F, {0x12, 0x34}, 0x1234, 2, 0x1000, 0x2000, 0x3000, 0x4000},
        // Indirect forms: the pointer at the direct address, 3 more cycles.
        {0x94, {}, 0x2111, 3, 0x1000, 0x2000, 0x3000, 0x4000},  // [,X]
        {0x91, {}, 0x2111, 6, 0x1002, 0x2000, 0x3000, 0x4000},  // [,X++]
        {0xF3, {}, 0x510F, 6, 0x1000, 0x2000, 0x3000, 0x3FFE},  // [,--S]
        // [,R+] and [,-R] run as their direct forms plus the indirection.
        {0x90, {}, 0x2111, 5, 0x1001, 0x2000, 0x3000, 0x4000},  // [,X+]
        {0xB2, {}, 0x0F31, 5, 0x1000, 0x1FFF, 0x3000, 0x4000},  // [,-Y]
        {0x98, {0x02}, 0x2113, 4, 0x1000, 0x2000, 0x3000, 0x4000},  // [d8,X]
        {0x9F, {0x12, 0x34}, 0x2345, 5, 0x1000, 0x2000, 0x3000, 0x4000},  // [d16]
        {0x9D, {0x00, 0x11}, 0x1625, 8, 0x1000, 0x2000, 0x3000, 0x4000},  // [d16,PCR]
    };
    for (const PostCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "post byte " << std::hex << int(c.post));
        SetUp();
        for (uint32_t a = 0x0400; a < 0x8000; a += 2)
            setWord(uint16_t(a), uint16_t(a + 0x1111));
        RAM[0x0500] = c.post;
        for (size_t i = 0; i < c.offset.size(); ++i)
            RAM[0x0501 + i] = c.offset[i];
        setRegs(Regs{0x80, 0xFF, 0x1000, 0x2000, 0x3000, 0x4000, 0, 0});
        Rebase6809(0x0500);
        EXPECT_EQ(PostByte(), c.ea);
        EXPECT_EQ(cpu6809.PostByteTicks, c.ticks);
        EXPECT_EQ(pc(), 0x0501 + c.offset.size());
        EXPECT_EQ(cpu6809.regX, c.x);
        EXPECT_EQ(cpu6809.regY, c.y);
        EXPECT_EQ(cpu6809.regU, c.u);
        EXPECT_EQ(cpu6809.regSP, c.s);
    }
}

// Modes 7, A and E, direct or indirect: address 0, no extra cycles, no
// offset bytes.
TEST_F(Indexed6809, UndefinedModesGiveAddressZero)
{
    for (int post = 0x80; post < 0x100; ++post) {
        int mode = post & 15;
        if (mode != 0x7 && mode != 0xA && mode != 0xE)
            continue;
        SCOPED_TRACE(post);
        SetUp();
        RAM[0] = 0x42;
        program({"LDA ,X", "NOP"});
        RAM[Origin + 1] = uint8_t(post);
        setRegs(Regs{0, 0, 0x1234, 0x2345, 0x3456, 0x4567, 0, 0});
        EXPECT_EQ(step(), 4);
        EXPECT_EQ(cpu6809.regD >> 8, 0x42);
        EXPECT_EQ(pc(), Origin + 2);
        EXPECT_EQ(cpu6809.regX, 0x1234);
        EXPECT_EQ(cpu6809.regSP, 0x4567);
    }
}

TEST_F(Indexed6809, InstructionsWithIndexedOperands)
{
    // LDA ,X+ with X = 0xFFFF reads 0xFFFF and wraps X to 0.
    RAM[0xFFFF] = 0x99;
    program({"LDA ,X+"});
    cpu6809.regX = 0xFFFF;
    EXPECT_EQ(step(), 6);
    EXPECT_EQ(cpu6809.regD >> 8, 0x99);
    EXPECT_EQ(cpu6809.regX, 0);

    // LDA ,--S: S two lower, reads at the new S, 3 extra cycles.
    RAM[0x7FFE] = 0x31;
    program({"LDA ,--S"});
    cpu6809.regSP = 0x8000;
    EXPECT_EQ(step(), 7);
    EXPECT_EQ(cpu6809.regD >> 8, 0x31);
    EXPECT_EQ(cpu6809.regSP, 0x7FFE);

    // LDA [,S++]: pointer at the old S, 6 extra cycles.
    setWord(0x7000, 0x2222);
    RAM[0x2222] = 0x5C;
    program({"LDA [,S++]"});
    cpu6809.regSP = 0x7000;
    EXPECT_EQ(step(), 10);
    EXPECT_EQ(cpu6809.regD >> 8, 0x5C);
    EXPECT_EQ(cpu6809.regSP, 0x7002);

    // LEAX 0,PCR at 0x1000 gives 0x1003.
    program({"LEAX 0,PCR"});
    step();
    EXPECT_EQ(cpu6809.regX, 0x1003);

    // The pointer of an indirect mode at 0xFFFF takes its low byte from 0.
    RAM[0xFFFF] = 0x33;
    RAM[0x0000] = 0x44;
    RAM[0x3344] = 0x7E;
    program({"LDA [$FFFF]"});
    EXPECT_EQ(step(), 4 + 5);
    EXPECT_EQ(cpu6809.regD >> 8, 0x7E);
}

// Every post byte: extra cycles, offset bytes consumed, and for the 5-bit
// form and the undefined modes the address itself.
TEST_F(Indexed6809, EveryPostByteCyclesAndLength)
{
    struct Mode {
        unsigned direct, indirect;
        int offsetBytes;
        bool defined;
    };
    // By the low nibble of a post byte with bit 7 set.
    const Mode modes[16] = {
        {2, 5, 0, true}, {3, 6, 0, true}, {2, 5, 0, true}, {3, 6, 0, true},   // ,R+ ,R++ ,-R ,--R
        {0, 3, 0, true}, {1, 4, 0, true}, {1, 4, 0, true}, {0, 0, 0, false},  // ,R B,R A,R (7)
        {1, 4, 1, true}, {4, 7, 2, true}, {0, 0, 0, false}, {4, 7, 0, true},  // d8,R d16,R (A) D,R
        {1, 4, 1, true}, {5, 8, 2, true}, {0, 0, 0, false}, {2, 5, 2, true},  // d8,PCR d16,PCR (E) d16
    };
    const uint16_t index[4] = {0x1000, 0x2000, 0x3000, 0x4000};
    for (int post = 0; post < 256; ++post) {
        SCOPED_TRACE(testing::Message() << "post byte 0x" << std::hex << post);
        SetUp();
        RAM[0x0500] = uint8_t(post);
        setRegs(Regs{0x80, 0xFF, index[0], index[1], index[2], index[3], 0, 0});
        Rebase6809(0x0500);
        uint16_t ea = PostByte();
        if (!(post & 0x80)) {
            int offset = (post & 0x0F) - (post & 0x10);
            EXPECT_EQ(ea, uint16_t(index[(post >> 5) & 3] + offset));
            EXPECT_EQ(cpu6809.PostByteTicks, 1u);
            EXPECT_EQ(pc(), 0x0501);
            continue;
        }
        const Mode& m = modes[post & 15];
        EXPECT_EQ(cpu6809.PostByteTicks, (post & 0x10) ? m.indirect : m.direct);
        EXPECT_EQ(pc(), 0x0501 + m.offsetBytes);
        if (!m.defined) {
            EXPECT_EQ(ea, 0);
            EXPECT_EQ(cpu6809.regX, index[0]);
            EXPECT_EQ(cpu6809.regY, index[1]);
            EXPECT_EQ(cpu6809.regU, index[2]);
            EXPECT_EQ(cpu6809.regSP, index[3]);
        }
    }
}

}  // namespace
}  // namespace test6809
