// The record format in which the 68000 games keep their settings in EEPROM:
// ten data bytes spread over 15 words with parity, each word in 68000 byte
// order with only its low byte (byte 2w + 1) used.
//
//   word 3 5 6 7 9 10 11 12 13 14   data bytes 0 to 9
//   word 1, 2, 4, 8                 XOR of the data bytes whose word number
//                                   has bit 0, 1, 2, 3 set
//   word 0                          NOT of the XOR of all data and parity bytes
#pragma once
#include <cstdint>

class EEPROMREC {
public:
    static constexpr int kRecordBytes = 30;
    static constexpr int kDataBytes = 10;
    // Word of each data byte, ended by -1.
    static const int WLOC[kDataBytes + 1];

    // Writes the ten bytes at `data` into the record's data words and
    // recomputes the parity words (high bytes untouched); returns word 0's byte.
    static uint8_t RamToRom(uint8_t* record, const uint8_t* data);
    // Copies the record's ten data bytes to `data`; parity is not checked.
    static void RomToRam(const uint8_t* record, uint8_t* data);

    // A 16-bit option word at nibble offset `nibble` of `length` decoded
    // bytes, low byte first: even n is byte n/2 and n/2 + 1; odd n takes the
    // high nibble of byte n/2, byte n/2 + 1 and the low nibble of byte
    // n/2 + 2. Nibbles past `length` are neither read (they count as 0) nor
    // written, so a word at the end of the area never reaches the bytes after
    // it. SetOptionWord returns the word read back.
    static uint16_t OptionWord(const uint8_t* bytes, int length, int nibble);
    static uint16_t SetOptionWord(uint8_t* bytes, int length, int nibble, uint16_t value);
};
