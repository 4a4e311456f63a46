/*
 * Packs ten setting bytes into a 30-byte record with parity words and reads them back, and reads
 * or writes 16-bit option words at any nibble offset of a byte area.
 */
#include "EEPROMREC.h"

// These are the words from 1 to 14 that are not powers of two, so each has its own set of parity
// bits.
const int EEPROMREC::WLOC[kDataBytes + 1] = {3, 5, 6, 7, 9, 10, 11, 12, 13, 14, -1};

namespace {

constexpr int kParityWords[] = {1, 2, 4, 8};

uint8_t& lowByte(uint8_t* record, int word)
{
    return record[2 * word + 1];
}

// Nibble k of the area (even k: low nibble of byte k/2), 0 past its end.
unsigned nibbleAt(const uint8_t* bytes, int length, int k)
{
    if (k < 0 || k / 2 >= length)
        return 0;
    return (k & 1) ? bytes[k / 2] >> 4 : bytes[k / 2] & 0x0F;
}

void setNibble(uint8_t* bytes, int length, int k, unsigned value)
{
    if (k < 0 || k / 2 >= length)
        return;
    uint8_t& b = bytes[k / 2];
    b = (k & 1) ? uint8_t((b & 0x0F) | ((value & 0x0F) << 4)) : uint8_t((b & 0xF0) | (value & 0x0F));
}

}  // namespace

uint8_t EEPROMREC::RamToRom(uint8_t* record, const uint8_t* data)
{
    for (int i = 0; WLOC[i] >= 0; ++i)
        lowByte(record, WLOC[i]) = data[i];
    uint8_t all = 0;
    // For parity 2, the words with bit 1 set are 3, 6, 7, 10, 11 and 14, which hold data bytes 0,
    // 2, 3, 5, 6 and 9.
    for (int parity : kParityWords) {
        uint8_t x = 0;
        for (int i = 0; WLOC[i] >= 0; ++i)
            if (WLOC[i] & parity)
                x ^= data[i];
        lowByte(record, parity) = x;
        all ^= x;
    }
    for (int i = 0; WLOC[i] >= 0; ++i)
        all ^= data[i];
    // all now holds the XOR of the ten data and four parity bytes, so its complement makes all
    // fifteen low bytes XOR to 0xFF.
    lowByte(record, 0) = uint8_t(~all);
    return lowByte(record, 0);
}

void EEPROMREC::RomToRam(const uint8_t* record, uint8_t* data)
{
    for (int i = 0; WLOC[i] >= 0; ++i)
        data[i] = record[2 * WLOC[i] + 1];
}

uint16_t EEPROMREC::OptionWord(const uint8_t* bytes, int length, int nibble)
{
    unsigned word = 0;
    for (int k = 0; k < 4; ++k)
        word |= nibbleAt(bytes, length, nibble + k) << (4 * k);
    return uint16_t(word);
}

uint16_t EEPROMREC::SetOptionWord(uint8_t* bytes, int length, int nibble, uint16_t value)
{
    for (int k = 0; k < 4; ++k)
        setNibble(bytes, length, nibble + k, unsigned(value) >> (4 * k));
    // Nibbles that fell past length come back as 0.
    return OptionWord(bytes, length, nibble);
}
