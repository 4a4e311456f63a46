/*
 * Checks the record coding of EEPROMREC. RamToRom spreads 10 data bytes over the low bytes of a
 * record's 16-bit words and adds parity words, and RomToRam takes the bytes back. The option-word
 * pair reads and writes 16-bit values at nibble offsets of a decoded area and never touches the
 * bytes past it.
 */
#include "EEPROMREC.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using Data = std::array<uint8_t, EEPROMREC::kDataBytes>;
using Record = std::array<uint8_t, EEPROMREC::kRecordBytes>;

// Words are stored high byte first, so the low byte of word w is at index 2w + 1; for example,
// word 3's low byte is r[7].
uint8_t low(const Record& r, int word)
{
    return r[size_t(2 * word + 1)];
}

TEST(EepromRecord, ParityWordsFromTheDataBytes)
{
    struct Case {
        const char* what;
        Data data;
        uint8_t w1, w2, w4, w8, w0;
    };
    // Each parity word 1, 2, 4 and 8 is the XOR of the data words whose index has that bit. In the
    // last case, words 7 and 9 both have bit 1, so w1 = 0x24 ^ 0x03 = 0x27, and only word 9 has
    // bit 8, so w8 = 0x03.
    const Case cases[] = {
        {"all zero", {}, 0, 0, 0, 0, 0xFF},
        {"byte 0 (word 3) = 1", {1}, 1, 1, 0, 0, 0xFE},
        {"byte 1 (word 5) = 0x0F", {0, 0x0F}, 0x0F, 0, 0x0F, 0, 0xF0},
        {"byte 9 (word 14) = 0x80", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}, 0, 0x80, 0x80, 0x80, 0xFF},
        {"byte 3 (word 7) = 0x24, byte 4 (word 9) = 0x03",
         {0, 0, 0, 0x24, 0x03}, 0x27, 0x24, 0x24, 0x03, 0xFC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record r;
        r.fill(0xA5);  // high bytes must stay as they are
        // The value RamToRom returns is the one it stores in word 0's low byte.
        EXPECT_EQ(EEPROMREC::RamToRom(r.data(), c.data.data()), c.w0);
        EXPECT_EQ(low(r, 1), c.w1);
        EXPECT_EQ(low(r, 2), c.w2);
        EXPECT_EQ(low(r, 4), c.w4);
        EXPECT_EQ(low(r, 8), c.w8);
        EXPECT_EQ(low(r, 0), c.w0);
        for (int i = 0; i < EEPROMREC::kDataBytes; ++i)
            EXPECT_EQ(low(r, EEPROMREC::WLOC[i]), c.data[size_t(i)]) << "data byte " << i;
        for (int w = 0; w < 15; ++w)
            EXPECT_EQ(r[size_t(2 * w)], 0xA5) << "high byte of word " << w;
    }
}

TEST(EepromRecord, DecodingReturnsTheDataWhateverTheParity)
{
    const Data data = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87, 0x98, 0xA9};
    Record r{};
    EEPROMREC::RamToRom(r.data(), data.data());
    // Decoding reads only the data words, so spoiled parity neither changes nor corrects the bytes
    // that come back.
    r[1] ^= 0xFF;  // word 0 wrong
    r[3] ^= 0x01;  // word 1 wrong
    Data back{};
    EEPROMREC::RomToRam(r.data(), back.data());
    EXPECT_EQ(back, data);
}

// Option words sit at nibble offsets of the decoded bytes, low byte first.
// A word whose last nibbles would fall past the area keeps them out of it:
// the bytes after the area belong to the game.
TEST(EepromRecord, OptionWordsStayInsideTheDecodedArea)
{
    struct Case {
        int nibble;
        uint16_t written;
        uint16_t readBack;
        std::array<int, 3> changedBytes;  // -1: none
    };
    // The area is 30 bytes, which is 60 nibbles, and a word's lowest nibble comes first. At nibble
    // 58 only nibbles 58 and 59 (byte 29) fit, so 0x1234 keeps only 0x34.
    const Case cases[] = {
        {0, 0xBEEF, 0xBEEF, {0, 1, -1}},
        {53, 0xE01F, 0xE01F, {26, 27, 28}},
        {57, 0xC015, 0x0015, {28, 29, -1}},
        {58, 0x1234, 0x0034, {29, -1, -1}},
        {60, 0x1234, 0x0000, {-1, -1, -1}},
        {-3, 0x1234, 0x1000, {0, -1, -1}},  // only its last nibble lies inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nibble);
        // Two spare bytes past the 30-byte area show that bytes 30 and 31 stay zero.
        std::array<uint8_t, 32> bytes;
        bytes.fill(0);
        EXPECT_EQ(EEPROMREC::SetOptionWord(bytes.data(), 30, c.nibble, c.written), c.readBack);
        EXPECT_EQ(EEPROMREC::OptionWord(bytes.data(), 30, c.nibble), c.readBack);
        for (int i = 0; i < 32; ++i) {
            const bool changed = i == c.changedBytes[0] || i == c.changedBytes[1] ||
                                 i == c.changedBytes[2];
            EXPECT_EQ(bytes[size_t(i)] != 0, changed) << "byte " << i;
        }
    }
}

TEST(EepromRecord, OddOptionWordKeepsTheNeighbouringNibbles)
{
    std::array<uint8_t, 30> bytes;
    bytes.fill(0xFF);
    EEPROMREC::SetOptionWord(bytes.data(), 30, 53, 0x0000);
    EXPECT_EQ(bytes[26], 0x0F) << "low nibble of byte 26 kept";
    EXPECT_EQ(bytes[27], 0x00);
    EXPECT_EQ(bytes[28], 0xF0) << "high nibble of byte 28 kept";
    bytes = {};
    // Nibble 57 is the high nibble of byte 28 (5), and byte 29 (0x01) supplies the next two
    // nibbles. Nibble 60 lies outside, so the word reads 0x0015.
    bytes[28] = 0x05 << 4;
    bytes[29] = 0x01;
    EXPECT_EQ(EEPROMREC::OptionWord(bytes.data(), 30, 57), 0x0015);
}

}  // namespace
