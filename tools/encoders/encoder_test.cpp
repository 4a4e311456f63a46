// The test encoders against encodings from the processors' datasheets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encode6800.h"
#include "encode6809.h"

namespace {

// One case: a source line and the exact bytes code() must return for it.
struct Encoding {
    const char* source;
    std::vector<uint8_t> bytes;
};

// Each case runs on a new encoder at 0x1000, so offsets to "*" are measured from that address.
// "LBSR *" has its offset field end at 0x1003, giving -3 (FF FD), and "LBEQ *", one prefix byte
// longer, gives -4 (FF FC). "BNE $10" and "BSR -2" are raw offsets.
TEST(Encoder6809, MatchesDatasheetEncodings)
{
    const Encoding cases[] = {
        {"LDA #$12", {0x86, 0x12}},
        {"LDA <$12", {0x96, 0x12}},
        {"LDA $1234", {0xB6, 0x12, 0x34}},
        {"STB ,X", {0xE7, 0x84}},
        {"LDD #$1234", {0xCC, 0x12, 0x34}},
        {"LDY $1234", {0x10, 0xBE, 0x12, 0x34}},
        {"STS <$20", {0x10, 0xDF, 0x20}},
        {"CMPU #$1000", {0x11, 0x83, 0x10, 0x00}},
        {"CMPS ,Y", {0x11, 0xAC, 0xA4}},
        {"LDA ,X+", {0xA6, 0x80}},
        {"LDA ,Y++", {0xA6, 0xA1}},
        {"LDA ,-U", {0xA6, 0xC2}},
        {"LDA ,--S", {0xA6, 0xE3}},
        {"LDA B,X", {0xA6, 0x85}},
        {"LDA A,Y", {0xA6, 0xA6}},
        {"LDA D,U", {0xA6, 0xCB}},
        {"LEAX 5,Y", {0x30, 0x25}},
        {"LEAX -1,X", {0x30, 0x1F}},
        {"LEAX -16,X", {0x30, 0x10}},
        {"LDA 100,X", {0xA6, 0x88, 0x64}},
        {"LDA 1000,X", {0xA6, 0x89, 0x03, 0xE8}},
        {"LDA [,X++]", {0xA6, 0x91}},
        {"LDA [,S]", {0xA6, 0xF4}},
        {"LDA [5,X]", {0xA6, 0x98, 0x05}},
        {"LDA [$1234]", {0xA6, 0x9F, 0x12, 0x34}},
        {"LEAX 3,PCR", {0x30, 0x8C, 0x03}},
        {"LEAX >3,PCR", {0x30, 0x8D, 0x00, 0x03}},
        {"JSR [,X]", {0xAD, 0x94}},
        {"PSHS A,B,X", {0x34, 0x16}},
        {"PSHS PC,U,Y,X,DP,B,A,CC", {0x34, 0xFF}},
        {"PULU D,S", {0x37, 0x46}},
        {"TFR X,Y", {0x1F, 0x12}},
        {"EXG A,B", {0x1E, 0x89}},
        {"TFR A,CC", {0x1F, 0x8A}},
        {"ANDCC #$EF", {0x1C, 0xEF}},
        {"CWAI #$EF", {0x3C, 0xEF}},
        {"SWI2", {0x10, 0x3F}},
        {"SWI3", {0x11, 0x3F}},
        {"NEGA", {0x40}},
        {"CLRB", {0x5F}},
        {"ASL ,X", {0x68, 0x84}},
        {"INC $1234", {0x7C, 0x12, 0x34}},
        {"JMP <$40", {0x0E, 0x40}},
        {"BRA *", {0x20, 0xFE}},
        {"BNE $10", {0x26, 0x10}},
        {"LBEQ *", {0x10, 0x27, 0xFF, 0xFC}},
        {"LBRA $0100", {0x16, 0x01, 0x00}},
        {"LBSR *", {0x17, 0xFF, 0xFD}},
        {"BSR -2", {0x8D, 0xFE}},
        {"SYNC", {0x13}},
        {"MUL", {0x3D}},
    };
    for (const Encoding& e : cases) {
        SCOPED_TRACE(e.source);
        // A fresh encoder for each case keeps labels, fixups and bytes from carrying over between
        // cases.
        encoder::Asm6809 a(0x1000);
        a(e.source);
        EXPECT_EQ(a.code(), e.bytes);
    }
}

TEST(Encoder6809, LabelsResolveForwardAndBackward)
{
    encoder::Asm6809 a(0x2000);
    a.label("top");
    a("BNE ahead");
    a("LBRA top");
    a.label("ahead");
    a("LDX #ahead");
    // BNE at 0x2000 reaches ahead (0x2005) from 0x2002, an offset of 3. LBRA's offset field ends
    // at 0x2005, so top is -5 (FF FB). LDX #ahead is patched with the absolute address 0x2005.
    EXPECT_EQ(a.code(), (std::vector<uint8_t>{0x26, 0x03, 0x16, 0xFF, 0xFB, 0x8E, 0x20, 0x05}));
    // The encoder still accepts lines after code(); an unknown mnemonic falls through every family
    // and reaches fail().
    EXPECT_THROW(a("FOO"), std::runtime_error);
}

// Origin 0xF000. Indexed operands take an unsigned byte offset, with 0 for ",X", and 16-bit loads
// such as LDS and LDX take two-byte immediates.
TEST(Encoder6800, MatchesDatasheetEncodings)
{
    const Encoding cases[] = {
        {"LDAA #$80", {0x86, 0x80}},
        {"LDAA <$10", {0x96, 0x10}},
        {"LDAA 5,X", {0xA6, 0x05}},
        {"LDAA $1234", {0xB6, 0x12, 0x34}},
        {"STAB ,X", {0xE7, 0x00}},
        {"LDX #$1234", {0xCE, 0x12, 0x34}},
        {"STX $0400", {0xFF, 0x04, 0x00}},
        {"LDS #$007F", {0x8E, 0x00, 0x7F}},
        {"CPX <$20", {0x9C, 0x20}},
        {"JSR 3,X", {0xAD, 0x03}},
        {"JSR $F000", {0xBD, 0xF0, 0x00}},
        {"JMP $F000", {0x7E, 0xF0, 0x00}},
        {"CLR 2,X", {0x6F, 0x02}},
        {"INC $0010", {0x7C, 0x00, 0x10}},
        {"NEGA", {0x40}},
        {"TSTB", {0x5D}},
        {"TAP", {0x06}},
        {"TPA", {0x07}},
        {"SBA", {0x10}},
        {"ABA", {0x1B}},
        {"PSHA", {0x36}},
        {"PULB", {0x33}},
        {"RTI", {0x3B}},
        {"WAI", {0x3E}},
        {"LSRD", {0x04}},
        {"PSHX", {0x3C}},
        {"LDD <$40", {0xDC, 0x40}},
        {"STD <$40", {0xDD, 0x40}},
        {"BRA *", {0x20, 0xFE}},
        {"BSR $10", {0x8D, 0x10}},
    };
    for (const Encoding& e : cases) {
        SCOPED_TRACE(e.source);
        encoder::Asm6800 a(0xF000);
        a(e.source);
        EXPECT_EQ(a.code(), e.bytes);
    }
}

}  // namespace
