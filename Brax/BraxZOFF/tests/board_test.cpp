// ZOFF's board: write decoding of its memory map (through the 68000's own
// MOVE instructions), the sample chip's command bytes measured from the mix,
// frame timing with its level-4 interrupt, the EEPROM image and the graphics
// decoding.
#include <cstring>
#include <functional>

#include "CGameCart.h"
#include "DFSound.h"
#include "SetupZoff.h"
#include "SimpleIO.h"
#include "archive.h"
#include "generic68.h"
#include "mac65_Zoff.h"
#include "machine68.h"
#include "sound_fixtures.h"
#include "zoff_board.h"
#include "zoff_test.h"

namespace zoff_test {
namespace {

using namespace zoff;

class Board : public ZoffTest {
protected:
  void bytes(std::initializer_list<uint8_t> commands) {
    for (uint8_t b : commands) moveImmediate(1, kSoundPort, b);
  }
};

TEST_F(Board, WritesAreStoredActedOnOrDroppedByAddress) {
  struct Row {
    const char* what;
    int size;
    uint32_t address, value;
    std::function<void()> check;
    bool firstByteWaiting = false;  // the chip holds a first byte and a reply
  };
  // Every byte of the image starts as 0xEE: a dropped write leaves it so.
  const Row kRows[] = {
      {"program ROM", 2, 0x003000, 0x1234, unchanged(0x003000, 2)},
      {"first EEPROM byte", 1, kEepromImage, 0xAB, stored(kEepromImage, {0xAB})},
      {"last EEPROM word", 2, kEepromLast - 1, 0x1234, stored(kEepromLast - 1, {0x12, 0x34})},
      {"past the EEPROM", 1, kEepromLast + 1, 0x77, unchanged(kEepromLast + 1, 1)},
      {"below the palettes", 1, kRamStart - 1, 0x77, unchanged(kRamStart - 1, 1)},
      {"motion-object palette long", 4, kMotionPalette, 0x12345678, stored(kMotionPalette, {0x12, 0x34, 0x56, 0x78})},
      {"play-field map", 2, kPlayfieldMap + 0x40, 0x8123, stored(kPlayfieldMap + 0x40, {0x81, 0x23})},
      {"last work-RAM byte", 1, 0x3FFFFF, 0x5A, stored(0x3FFFFF, {0x5A})},
      {"coin inputs", 1, kCoinPort, 0x00, unchanged(kCoinPort, 1)},
      {"player 2 inputs", 1, kPlayer2Port, 0x00, unchanged(kPlayer2Port, 1)},
      {"sound command byte", 1, kSoundPort, 0x85,
       [&] {
         unchanged(kSoundPort, 1)();
         EXPECT_EQ(m65.pending, 5);
         EXPECT_EQ(m65.secondByte, 1);
       }},
      {"latch reset, bit 0 clear: the reply and the first byte go", 1, kPlayer1Port, 0x00,
       [&] {
         unchanged(kPlayer1Port, 1)();
         EXPECT_EQ(m65.read(), 0);
         EXPECT_EQ(m65.secondByte, 0);
       },
       true},
      {"latch reset, bit 0 set: nothing", 1, kPlayer1Port, 0x01,
       [&] {
         unchanged(kPlayer1Port, 1)();
         EXPECT_EQ(m65.read(), 0x33);
         EXPECT_EQ(m65.secondByte, 1);
       },
       true},
      {"latch reset as a word: bit 0 of its low byte", 2, kPlayer1Port, 0x0100,
       [&] { EXPECT_EQ(m65.secondByte, 0); }, true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    std::memset(generic68::prog_space + 0x2000, 0xEE, generic68::imageSize - 0x2000);
    m65.PowerOnChip();
    if (row.firstByteWaiting) {
      m65.reply = 0x33;
      m65.secondByte = 1;
    }
    moveImmediate(row.size, row.address, row.value);
    row.check();
  }
}

// The test program's raw samples, started and stopped by command bytes the
// 68000 writes to 0x270001; what plays is measured from the mix.
class SampleChipCommands : public Board {
protected:
  void SetUp() override {
    Board::SetUp();
    writeArchive();
    boot();  // the program's sample player loads the archive's raw samples
  }
  static bool sounding() { return soundtest::nonSilent(soundtest::mix(200).left) > 0; }
};

TEST_F(SampleChipCommands, TheSecondByteStartsOnItsHighestChannelAndAStopByteEndsIt) {
  struct Case {
    const char* what;
    std::vector<uint8_t> start;
    int channel;  // -1: nothing starts
    uint8_t stop;
    bool stops;
  };
  const Case kCases[] = {
      {"0x20: channel 2; 0x10 stops it", {0x85, 0x20}, 2, 0x10, true},
      {"0x30: channel 3 (bit 4 wins over bit 5)", {0x85, 0x30}, 3, 0x08, true},
      {"0x80: channel 0; 0x48 stops channel 3 only", {0x85, 0x80}, 0, 0x48, false},
      {"0x80: channel 0; 0x40 stops it", {0x85, 0x80}, 0, 0x40, true},
      {"second byte without a channel bit: nothing", {0x85, 0x0F}, -1, 0x00, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    m65.PowerOnChip();
    ResetDS();
    for (uint8_t b : c.start) bytes({b});
    EXPECT_EQ(m65.secondByte, 0);
    if (c.channel < 0) {
      EXPECT_FALSE(sounding());
      continue;
    }
    EXPECT_EQ(m65.channelSound[c.channel], 5);
    EXPECT_TRUE(sounding());
    bytes({c.stop});
    EXPECT_EQ(sounding(), !c.stops);
  }
}

// The tone of sample 5 (440 Hz) from the chip, pitch measured.
TEST_F(SampleChipCommands, ASamplePlaysAtItsOwnPitch) {
  bytes({0x85, 0x40});
  const std::vector<int16_t> tone = soundtest::mix(4800).left;
  EXPECT_NEAR(soundtest::zeroCrossingHz(tone, 48000), 440.0, 440.0 * 0.03);
}

// A latch reset between the two bytes cancels the command: the next byte is
// a new command (0x20 without bit 7 stops channel 1, starting nothing).
TEST_F(SampleChipCommands, ALatchResetCancelsAWaitingCommand) {
  bytes({0x85});
  moveImmediate(1, kPlayer1Port, 0x00);
  bytes({0x20});
  EXPECT_EQ(m65.secondByte, 0);
  EXPECT_EQ(m65.channelSound[2], 0);
  EXPECT_FALSE(sounding());
}

// A program of NOPs from 0x1000: a frame is 101,433 cycles of display and
// 17,900 of blank (a slice ends at the first instruction that takes the count
// below 0); the level-4 request comes at the blank's start and the frame ends
// when the blank ends, which the core's return from the level-4 handler
// brings forward to the handler's end. With level 4 masked the request waits
// and the blank runs its full length.
TEST_F(Board, AFrameIsTheDisplayThenTheBlankWithItsInterrupt) {
  struct Case {
    uint16_t sr;
    uint32_t nops, taken;
  };
  constexpr Case kCases[] = {{0x2000, 25359, 1}, {0x2400, 25359 + 4476, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sr);
    pokeL(0, 0x3FFFF0);
    pokeL(4, 0x1000);
    pokeL(0x70, 0x800);
    code(0x800, {0x5279, 0x003F, 0x8000, 0x4E73});  // ADDQ.W #1,$3F8000; RTE
    code(0x1000, {0x46FC, c.sr});                    // MOVE #sr,SR
    for (uint32_t a = 0x1004; a < 0x40000; a += 2) pokeW(a, 0x4E71);
    machine::Reset();
    generic68::clocks = -15;
    generic68::ongo();  // to the end of the first blank
    EXPECT_EQ(machine::vblank(), 0);
    pokeW(0x3F8000, 0);
    const uint32_t start = generic68::MPC;
    generic68::ongo();
    EXPECT_EQ(word(0x3F8000), c.taken);
    EXPECT_EQ((generic68::MPC - start) / 2, c.nops);
    EXPECT_EQ(machine::vblank(), 0);
    EXPECT_EQ(generic68::clocks, 101433);
  }
}

TEST_F(Board, SelfTestSwitchAndBlankWithoutStatusBits) {
  *at(kPlayer2Port) = 0xFF;
  machine::selftest(true);
  EXPECT_EQ(*at(kPlayer2Port), 0xF7);
  EXPECT_EQ(machine::selftest(), 1);
  machine::selftest(false);
  EXPECT_EQ(*at(kPlayer2Port), 0xFF);
  generic68::pending[4] = 1;
  machine::vblank(true);
  EXPECT_EQ(*at(kPlayer2Port), 0xFF);
  machine::vblank(false);
  EXPECT_EQ(generic68::pending[4], 0u);  // a level-4 request waiting for the blank goes
  EXPECT_EQ(machine::Hscroll(), 0);
  EXPECT_EQ(machine::Vscroll(), 0);
}

using Eeprom = Board;

TEST_F(Eeprom, ImageFromTheArchiveOrFactoryContents) {
  std::vector<uint8_t> image = EepromImage(0x1234);
  image[0x100] = 0x42;  // a byte outside the records shows where it came from
  struct Case {
    const char* what;
    bool member;
    uint16_t options;
    uint8_t byte100;
  };
  const Case kCases[] = {
      {"member present", true, 0x1234, 0x42},
      {"member missing: 0xFF and the default option words", false, kDefaultOptions, 0xFF},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    testsupport::ArchiveWriter archive;
    if (c.member) archive.add(kEepromMember, image);
    openArchive(archive);
    std::memset(at(kEepromImage), 0, 4096);
    machine::LoadEE();
    EXPECT_EQ(machine::eerom_readw(kOptionOffset), c.options);
    EXPECT_EQ(machine::eerom_readw(kFactoryOffset), kFactoryWord);
    EXPECT_EQ(*at(kEepromImage + 0x100), c.byte100);
  }
}

// Each 8-pixel row takes two bytes from each half: pixels 0-1 from a1, 2-3
// from b1, 4-5 from a2, 6-7 from b2.
TEST(ZoffGraphics, DeZoffTakesFourPixelsFromTwoBytesOfEachHalf) {
  std::vector<uint8_t> rom(2 * 32, 0);
  rom[0] = 0x12, rom[1] = 0x56, rom[32] = 0x34, rom[33] = 0x78;
  rom[31] = 0x9A, rom[63] = 0xBC;  // the last step of the second tile
  std::vector<uint8_t> out(2 * 64, 0xEE);
  CGameCart::DeZoff(out.data(), rom.data(), 32, 2);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(std::vector<uint8_t>(out.end() - 4, out.end()), (std::vector<uint8_t>{9, 10, 11, 12}));
}

}  // namespace
}  // namespace zoff_test
