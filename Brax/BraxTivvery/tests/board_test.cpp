// TIVVERY's board: write decoding of every row of its memory map (through the
// 68000's own MOVE instructions), switch bits, frame timing and interrupts,
// and the EEPROM image.
#include <cstring>
#include <filesystem>
#include <functional>

#include "EEPROMREC.h"
#include "archive.h"
#include "generic68.h"
#include "mac65_Tivvery.h"
#include "machine68.h"
#include "tivvery_board.h"
#include "tivvery_content.h"
#include "tivvery_fixture.h"

namespace tivvery_test {
namespace {

using namespace tivvery;

class Board : public TivveryTest {};

TEST_F(Board, WritesAreStoredActedOnOrDroppedByAddress) {
  struct Row {
    const char* what;
    int size;
    uint32_t address, value;
    std::function<void()> check;
    bool firstByteWaiting = false;  // the decoder holds a first byte and a reply
  };
  // Every byte of the image starts as 0xEE: a dropped write leaves it so.
  const Row kRows[] = {
      {"work RAM byte", 1, 0x200000, 0xAB, stored(0x200000, {0xAB})},
      {"work RAM word, high byte first", 2, 0x2FFFFE, 0x1234, stored(0x2FFFFE, {0x12, 0x34})},
      {"palette long", 4, 0x3C0000, 0x12345678, stored(0x3C0000, {0x12, 0x34, 0x56, 0x78})},
      {"last RAM byte", 1, 0x3FFFFF, 0x5A, stored(0x3FFFFF, {0x5A})},
      {"EEPROM image", 2, 0x500FFE, 0xBEEF, stored(0x500FFE, {0xBE, 0xEF})},
      {"past the EEPROM", 1, 0x501000, 0x77, unchanged(0x501000, 1)},
      {"program ROM", 2, 0x000100, 0x1234, unchanged(0x000100, 2)},
      {"banked ROM", 2, 0x040010, 0x1234, unchanged(0x040010, 2)},
      {"bank window", 4, 0x140000, 0x12345678, unchanged(0x140000, 4)},
      {"between RAM and the sound register", 2, 0x400000, 0x1234, unchanged(0x400000, 2)},
      {"ignored register", 2, 0x480002, 0x1234, unchanged(0x480002, 2)},
      {"position counters are inputs", 1, 0x6C0003, 0x44, unchanged(0x6C0000, 8)},
      {"sound command byte", 1, kSoundCommand, 0x85,
       [&] {
         unchanged(kSoundCommand, 1)();
         EXPECT_EQ(m65.pending, 155);
         EXPECT_EQ(m65.secondByte, 1);
       }},
      {"sound command word: its low byte", 2, kSoundCommand, 0x1285,
       [&] {
         unchanged(kSoundCommand, 2)();
         EXPECT_EQ(m65.pending, 155);
       }},
      {"reset bit 0 clear: the decoder's reply and first byte go", 1, kSoundReset, 0x00,
       [&] {
         unchanged(kSoundReset, 1)();
         EXPECT_EQ(m65.reply, 0);
         EXPECT_EQ(m65.secondByte, 0);
       },
       true},
      {"reset bit 0 set: nothing", 1, kSoundReset, 0x01,
       [&] {
         unchanged(kSoundReset, 1)();
         EXPECT_EQ(m65.reply, 0x33);
         EXPECT_EQ(m65.secondByte, 1);
       },
       true},
      {"above the address mask: RAM", 1, 0xA00010, 0x66, stored(0x200010, {0x66})},
      {"above the address mask: ROM", 1, 0x800010, 0x66, unchanged(0x000010, 1)},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    std::memset(generic68::prog_space + 0x10, 0xEE, generic68::imageSize - 0x10);
    m65.PowerOn();
    if (row.firstByteWaiting) {
      m65.reply = 0x33;
      m65.secondByte = 1;
    }
    moveImmediate(row.size, row.address, row.value);
    row.check();
  }
}

TEST_F(Board, SwitchBitsAreKeptInTheInputPorts) {
  std::memset(at(0x640000), 0xF0, 4);
  machine::vblank(true);
  EXPECT_EQ(*at(kPlayer2Port), 0xF8);
  EXPECT_EQ(machine::vblank(), 1);
  generic68::pending[4] = 1;
  machine::vblank(false);
  EXPECT_EQ(*at(kPlayer2Port), 0xF0);
  EXPECT_EQ(generic68::pending[4], 0u);  // a level-4 request waiting for the blank goes

  machine::selftest(true);
  EXPECT_EQ(*at(kPlayer1Port), 0xF0);  // self-test on: bit 3 clear
  EXPECT_EQ(machine::selftest(), 1);
  machine::selftest(false);
  EXPECT_EQ(*at(kPlayer1Port), 0xF8);
  EXPECT_EQ(machine::selftest(), 0);
  EXPECT_EQ(machine::writebufferfull(), 0);

  pokeW(kSpriteLinks + 6, 0xBEEF);
  EXPECT_EQ(machine::Slip(3), 0xBEEF);
  machine::setbswitch(0x05, 0x0F, 0x200000);
  machine::setwswitch(0x1234, 0xFF00, 0x200002);
  EXPECT_EQ(*at(0x200000), 0x05);
  EXPECT_EQ(word(0x200002), 0x1200u);
}

// A program of NOPs from 0x1000 with interrupts masked: a frame is the blank
// (17,900 cycles) and 240 lines of 497 cycles; a slice ends at the first
// instruction that takes the count below 0 (125 NOPs a line, 4476 in the blank).
TEST_F(Board, AFrameIsTheBlankAnd240Lines) {
  pokeL(0, 0x3F0000);
  pokeL(4, 0x1000);
  for (uint32_t a = 0x1000; a < 0x40000; a += 2) pokeW(a, 0x4E71);
  machine::Reset();
  generic68::clocks = -15;
  generic68::ongo();  // to the first blank
  EXPECT_EQ(machine::vblank(), 1);
  EXPECT_EQ(*at(kPlayer2Port) & 8, 8);
  const uint32_t start = generic68::MPC;
  generic68::ongo();
  EXPECT_EQ((generic68::MPC - start) / 2, 4476u + 240u * 125u);
  EXPECT_EQ(machine::ScanLine(), 0);
}

// The level-4 handler counts its calls in work RAM.
TEST_F(Board, EveryFrameRaisesThreeLineInterruptsAndOneAtTheBlank) {
  struct Case {
    uint16_t sr;
    uint32_t taken;
  };
  constexpr Case kCases[] = {{0x2300, 4}, {0x2400, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sr);
    std::memset(generic68::prog_space, 0, generic68::imageSize);
    pokeL(0, 0x3F0000);
    pokeL(4, 0x1000);
    pokeL(0x70, 0x800);
    code(0x800, {0x5279, 0x0030, 0x0000, 0x4E73});  // ADDQ.W #1,$300000; RTE
    code(0x1000, {0x46FC, c.sr});                    // MOVE #sr,SR
    for (uint32_t a = 0x1004; a < 0x40000; a += 2) pokeW(a, 0x4E71);
    machine::Reset();
    generic68::clocks = -15;
    generic68::ongo();
    pokeW(0x300000, 0);
    generic68::ongo();
    EXPECT_EQ(word(0x300000), c.taken);
    EXPECT_EQ(generic68::pending[4], c.taken ? 0u : 1u);  // the blank's request waits
    generic68::ongo();
    EXPECT_EQ(word(0x300000), c.taken * 2);
  }
}

class Eeprom : public Board {
protected:
  static testsupport::ArchiveWriter withEeprom(std::vector<uint8_t> bytes) {
    testsupport::ArchiveWriter archive;
    archive.add(kEepromImage, std::move(bytes));
    return archive;
  }
};

TEST_F(Eeprom, ImageFromTheArchiveOrFactoryContents) {
  std::vector<uint8_t> image = tivvery::EepromImage();
  image[0x100] = 0x42;  // a byte outside the records shows where it came from
  struct Case {
    const char* what;
    testsupport::ArchiveWriter archive;
    bool fromArchive;
  };
  const Case kCases[] = {
      {"present", withEeprom(image), true},
      {"missing", testsupport::ArchiveWriter().add("other.bin", std::vector<uint8_t>(8)), false},
      {"short", withEeprom(std::vector<uint8_t>(image.begin(), image.begin() + 100)), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    openArchive(c.archive);
    std::memset(at(kEepromStart), 0, kEepromBytes);
    testing::internal::CaptureStdout();
    machine::LoadEE();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(*at(kEepromStart + 0x100), c.fromArchive ? 0x42 : 0xFF);
    EXPECT_EQ(offset_rdw(kFactoryNibble), kFactoryWord);
    // The option word's top nibble lies past the 30 decoded bytes: not kept.
    EXPECT_EQ(offset_rdw(kOptionNibble), 0x0015);
  }
}

TEST_F(Eeprom, OptionWordsStayInsideTheDecodedBytesAndReachTheRecords) {
  machine::ResetEE();
  *at(kDecodedEeprom + kDecodedBytes) = 0x5C;  // game RAM after the decoded area
  EXPECT_EQ(offset_wrw(kOptionNibble, 0xC2A7), 0x02A7);
  EXPECT_EQ(*at(kDecodedEeprom + 28) >> 4, 0x7);
  EXPECT_EQ(*at(kDecodedEeprom + 29), 0x2A);
  EXPECT_EQ(*at(kDecodedEeprom + kDecodedBytes), 0x5C);
  // The records carry the bytes with their parity: a fresh decode reads them back.
  std::memset(at(kDecodedEeprom), 0, kDecodedBytes);
  EXPECT_EQ(offset_rdw(kOptionNibble), 0x02A7);
  uint8_t data[10];
  machine::eerom_read(2, data);
  EXPECT_EQ(data[9], 0x2A);
  EXPECT_EQ(offset_wrw(40, 0xBEEF), 0xBEEF);  // an even nibble: bytes 20 and 21, low byte first
  EXPECT_EQ(*at(kDecodedEeprom + 20), 0xEF);
  EXPECT_EQ(*at(kDecodedEeprom + 21), 0xBE);
}

TEST_F(Eeprom, BytesAndWordsOfTheDecodedAreaRoundTripThroughTheRecords) {
  machine::ResetEE();
  machine::eerom_writeb(3, 0x9C);
  machine::eerom_writew(10, 0x1357);
  std::memset(at(kDecodedEeprom), 0, kDecodedBytes);
  EXPECT_EQ(machine::eerom_readb(3), 0x9C);
  EXPECT_EQ(machine::eerom_readw(10), 0x1357);
  // Offsets outside the 30 bytes read 0 and write nothing.
  *at(kDecodedEeprom + kDecodedBytes) = 0x11;
  machine::eerom_writeb(kDecodedBytes, 0x77);
  machine::eerom_writew(29, 0x7777);
  EXPECT_EQ(*at(kDecodedEeprom + kDecodedBytes), 0x11);
  EXPECT_EQ(machine::eerom_readb(-1), 0);
  EXPECT_EQ(machine::eerom_readw(29), 0);
  // A record holds its data bytes in words 3, 5, 6, 7, ... with valid parity.
  const uint8_t* record = at(kEepromStart);
  uint8_t data[10];
  EEPROMREC::RomToRam(record, data);
  uint8_t copy[30];
  std::memcpy(copy, record, 30);
  EXPECT_EQ(EEPROMREC::RamToRom(copy, data), record[1]);
  EXPECT_EQ(std::memcmp(copy, record, 30), 0);
}

// Saving writes no file: neither in the disc folder nor in the working folder.
TEST_F(Eeprom, AnImageInMemoryLoadsAndSavingWritesNothing) {
  std::vector<uint8_t> image(kEepromBytes);
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 7);
  machine::LoadEE(image.data());
  EXPECT_EQ(std::memcmp(at(kEepromStart), image.data(), kEepromBytes), 0);
  testsupport::TempDisc work;
  const auto discBefore = testsupport::folderContents(disc.root());
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(work.root());
  machine::SaveEE();
  std::filesystem::current_path(was);
  EXPECT_EQ(testsupport::folderContents(work.root()).size(), 0u);
  EXPECT_EQ(testsupport::folderContents(disc.root()), discBefore);
}

}  // namespace
}  // namespace tivvery_test
