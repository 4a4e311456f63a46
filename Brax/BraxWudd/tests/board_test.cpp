// WUDDLE's board: write decoding of its memory map and registers, the status
// bits, the 384-line frame with its scan-line interrupt, the motion-object
// snapshots (and the six-slot ring that loses a frame's earlier bands), the
// sound latch's replies and their interrupt, and the EEPROM records.
#include <cstring>
#include <functional>
#include <vector>

#include "CSound.h"
#include "SetupWudd.h"
#include "Sound65.h"
#include "archive.h"
#include "generic68.h"
#include "layout.h"
#include "mac65_Wudd.h"
#include "machine68.h"
#include "wudd_board.h"
#include "wudd_content.h"
#include "wudd_fixture.h"

namespace wudd_test {
namespace {

using namespace wudd;

class Board : public WuddleTest {
protected:
  void SetUp() override {
    WuddleTest::SetUp();
    machine::Reset();
  }
  // A write of the 68000 through the core's bus.
  static void write(int size, uint32_t address, uint32_t value) {
    if (size == 1) generic68::bus_writeb(address, value);
    else if (size == 2) generic68::bus_writew(address, value);
    else generic68::bus_writel(address, value);
  }
  // Runs the board's timing to the end of line `line` (the next line starts).
  static void toLine(int line) {
    while (machine::scanline != line + 1) generic68::clockdown();
  }
};

TEST_F(Board, WritesAreStoredActedOnOrDroppedByAddress) {
  struct Row {
    const char* what;
    int size;
    uint32_t address, value;
    std::function<void()> check;
  };
  auto unchanged = [](uint32_t address, int n) {
    return [=] {
      for (int i = 0; i < n; ++i) EXPECT_EQ(at(address + uint32_t(i))[0], 0xEE) << std::hex << address + i;
    };
  };
  auto stored = [](uint32_t address, std::vector<uint8_t> bytes) {
    return [=] {
      for (size_t i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(at(address + uint32_t(i))[0], bytes[i]) << std::hex << address + i;
    };
  };
  const Row kRows[] = {
      {"play-field map long, high byte first", 4, kPlayfieldMap + 8, 0x00350012, stored(kPlayfieldMap + 8, {0, 0x35, 0, 0x12})},
      {"alpha map", 2, kAlphaMap + 0x100, 0x1041, stored(kAlphaMap + 0x100, {0x10, 0x41})},
      {"last byte of palette RAM", 1, 0xC107FF, 0x5A, stored(0xC107FF, {0x5A})},
      {"past palette RAM", 1, 0xC10800, 0x5A, unchanged(0xC10800, 1)},
      {"EEPROM image", 2, kEeprom + 0x20, 0xBEEF, stored(kEeprom + 0x20, {0xBE, 0xEF})},
      {"last work-RAM word", 2, 0xFFFFFE, 0x1234, stored(0xFFFFFE, {0x12, 0x34})},
      {"program ROM", 2, 0x000400, 0x1234, unchanged(0x000400, 2)},
      {"decoded tiles", 4, kObjectTiles, 0x12345678, unchanged(kObjectTiles, 4)},
      {"the load area and what lies behind it", 4, 0x7A0000, 0x12345678, unchanged(0x7A0000, 4)},
      {"unlisted register", 2, 0xFF8500, 0x1234, unchanged(0xFF8500, 2)},
      {"the inputs are the board's", 2, kInputs, 0x0000, unchanged(kInputs, 2)},
      {"the status byte is the board's", 1, kStatus, 0x00, unchanged(kStatus, 1)},
      {"the reply byte is the board's", 1, kReply, 0x00, unchanged(kReply, 1)},
      {"stored register", 1, kStoredRegister1, 0x77, stored(kStoredRegister1, {0x77})},
      {"line register", 2, kLineRegister, 0x0123, stored(kLineRegister, {0x01, 0x23})},
      {"scroll registers", 2, kVerticalScroll, 0x3FC0, stored(kVerticalScroll, {0x3F, 0xC0})},
      {"interrupt acknowledge", 2, kLineAcknowledge, 0x0000,
       [&] {
         unchanged(kLineAcknowledge, 2)();
         EXPECT_EQ(irqacked, 1);
       }},
      {"band register: a snapshot with the link held before, then the new link", 2, kBandRegister, 0x0042,
       [&] {
         stored(kBandRegister, {0x00, 0x42})();
         EXPECT_EQ(mcount, 1);
         EXPECT_EQ(mobpbs[0], 0xEEEE);
       }},
      {"sound command: its low byte", 2, kSoundCommand, 0x1206,
       [&] {
         unchanged(kSoundCommand, 2)();
         EXPECT_EQ(m65.lastCommand, 6);
         EXPECT_EQ(*at(kReply), 200);
       }},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    std::memset(generic68::prog_space + 0x10, 0xEE, generic68::imageSize - 0x10);
    BoardPowerOn();
    m65.PowerOn();
    write(row.size, row.address, row.value);
    row.check();
  }
}

TEST_F(Board, StatusBitsAreActiveLowAndResetLeavesThemOff) {
  *at(kStatus) = 0;
  machine::Reset();
  EXPECT_EQ(*at(kStatus), kSelfTestBit | kWriteBufferBit | kBlankBit);
  machine::selftest(true);
  machine::writebufferfull(true);
  EXPECT_EQ(*at(kStatus), kBlankBit);
  EXPECT_EQ(machine::selftest(), 1);
  EXPECT_EQ(machine::writebufferfull(), 1);
  machine::vblank(true);
  EXPECT_EQ(*at(kStatus), 0);
  EXPECT_EQ(machine::vblank(), 1);
  machine::vblank(false);
  machine::selftest(false);
  EXPECT_EQ(*at(kStatus), kSelfTestBit | kBlankBit);
}

// NOPs with the interrupts masked: a line is 306 cycles, and a slice ends at
// the first instruction that takes the count below 0 (77 NOPs a line, no
// remainder carried); a frame is 384 lines. The snapshot that closes a frame
// is charged as a bus access to the next frame's first line (76 NOPs).
TEST_F(Board, AFrameIs384LinesOf306Cycles) {
  pokeL(0, 0xFFD000);
  pokeL(4, 0x1000);
  for (uint32_t a = 0x1000; a < 0x20000; a += 2) pokeW(a, 0x4E71);
  machine::Reset();
  generic68::clocks = -15;
  generic68::ongo();
  EXPECT_EQ(machine::ScanLine(), 0);
  const uint32_t start = generic68::MPC;
  generic68::ongo();
  EXPECT_EQ((generic68::MPC - start) / 2, 384u * 77u - 1u);
  EXPECT_EQ(gMcount, 1);  // the end of the frame closes its one band
}

// The scan-line interrupt is asked for after the line the register names (383
// and above name line 0), once for each acknowledge.
TEST_F(Board, TheScanLineInterruptComesOnceForEachAcknowledge) {
  struct Case {
    uint32_t line;
    bool acknowledged;
    int after;  // the line after which level 1 is asked for; -1: never
  };
  constexpr Case kCases[] = {{100, true, 100}, {100, false, -1}, {0, true, 0},
                             {382, true, 382}, {383, true, 0},   {0x1FF, true, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    BoardPowerOn();
    generic68::pending[1] = 0;
    generic68::f = 0x2700;  // masked: the request stays pending where the test sees it
    pokeW(kLineRegister, c.line);
    if (c.acknowledged) write(2, kLineAcknowledge, 0);
    int raisedAfter = -1;
    for (int line = 0; line < kLines; ++line) {
      const int before = machine::scanline;
      generic68::clockdown();
      if (generic68::pending[1] && raisedAfter < 0) raisedAfter = before;
    }
    EXPECT_EQ(raisedAfter, c.after);
    EXPECT_EQ(irqacked, 0);
    // Without a new acknowledge the next frame asks for nothing.
    generic68::pending[1] = 0;
    for (int line = 0; line < kLines; ++line) generic68::clockdown();
    EXPECT_EQ(generic68::pending[1], 0u);
  }
}

TEST_F(Board, BandWritesSnapshotTheObjectsShownSoFar) {
  pokeW(kBandRegister, 5);
  *at(kObjectRam + 8 * 5) = 0xA1;
  toLine(99);
  write(2, kBandRegister, 7);  // closes band 0 (link 5) at line 100
  *at(kObjectRam + 8 * 5) = 0xB2;
  write(2, kBandRegister, 9);  // twice in one line: band 1 is empty
  toLine(199);
  write(2, kBandRegister, 11);
  toLine(kLines - 2);
  EXPECT_EQ(generic68::clockdown(), 1);  // the end of line 383 closes the last band and the frame
  EXPECT_EQ(gMcount, 4);
  EXPECT_EQ(mcount, 0);
  struct Band {
    int link, bottom;
    uint8_t firstByte;
  };
  constexpr Band kBands[] = {{5, 100, 0xA1}, {7, 100, 0xB2}, {9, 200, 0xB2}, {11, 384, 0xB2}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mobpbs[i], kBands[i].link);
    EXPECT_EQ(mobbottom[i], kBands[i].bottom);
    EXPECT_EQ(memzone[i][8 * 5], kBands[i].firstByte);
  }
}

// Six slots: a frame's seventh snapshot takes slot 0 again and the count the
// renderer receives wraps with it, so the earlier bands of such a frame are lost.
TEST_F(Board, TheSnapshotRingWrapsAfterSixAndLosesTheFramesEarlierBands) {
  struct Case {
    int writes;
    int32_t handedOn;
    int32_t slot0Link;
  };
  constexpr Case kCases[] = {{4, 5, 100}, {5, 0, 100}, {6, 1, 106}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.writes);
    BoardPowerOn();
    pokeW(kBandRegister, 100);
    for (int w = 1; w <= c.writes; ++w) {
      toLine(20 * w);
      write(2, kBandRegister, uint32_t(100 + w));
    }
    toLine(kLines - 2);
    generic68::clockdown();
    EXPECT_EQ(gMcount, c.handedOn);
    EXPECT_EQ(mobpbs[0], c.slot0Link);
  }
}

class Latch : public Board {
protected:
  // A byte to the sound-command register; the reply byte the 68000 reads then.
  static int send(uint32_t value) {
    write(2, kSoundCommand, value);
    return *at(kReply);
  }
};

TEST_F(Latch, QueriesAreAnsweredWithAReplyAndALevel2Interrupt) {
  struct Case {
    const char* what;
    std::vector<uint32_t> bytes;
    std::vector<int> replies;  // the reply byte after each write
  };
  const Case kCases[] = {
      {"status exchange: 170, then the request byte", {8, 0x5A}, {170, 0x5A}},
      {"a third byte is a command again", {8, 0x5A, 6}, {170, 0x5A, 200}},
      {"query 7", {7}, {0}},
      {"coin counters, then cleared", {3, 3}, {0x07, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    m65.PowerOn();
    m65.coins = 0x07;
    for (size_t i = 0; i < c.bytes.size(); ++i) {
      generic68::d_pend = 0;
      generic68::clocks = 50;
      *at(kReply) = 0xEE;
      EXPECT_EQ(send(c.bytes[i]), c.replies[i]) << i;
      EXPECT_EQ(generic68::d_pend, 2u);
      EXPECT_EQ(generic68::clocks, 1000);  // the reply's interrupt is 1000 cycles away
      EXPECT_EQ(machine::writebufferfull(), 0);
    }
  }
}

TEST_F(Latch, TheReplyInterruptArrivesAfterItsDelayAndTheLineGoesOn) {
  generic68::f = 0x2700;
  generic68::clocks = 120;
  send(7);
  generic68::clocks = -3;  // the delay has run out
  EXPECT_EQ(generic68::clockdown(), 0);
  EXPECT_EQ(generic68::pending[2], 1u);
  EXPECT_EQ(generic68::clocks, 120);  // the line's remaining cycles
  EXPECT_EQ(generic68::d_pend, 0u);
}

TEST_F(Latch, ASoundBoardResetRepliesWith255) {
  send(8);
  write(1, kSoundReset, 0);
  EXPECT_EQ(*at(kReply), 255);
  EXPECT_EQ(m65.lastCommand, mac65_Wudd::kNoCommand);
  EXPECT_EQ(generic68::d_pend, 2u);
  EXPECT_EQ(machine::writebufferfull(), 0);  // the reply was read
  EXPECT_EQ(send(6), 200);                 // the exchange of query 8 is over
}

// Every other byte is a sound id: it goes to the sample player, and no reply follows.
TEST_F(Latch, CommandsThatAreNotQueriesPlaySounds) {
  writeArchive();
  boot();
  generic68::d_pend = 0;
  *at(kReply) = 0xEE;
  send(SOUND_THROW_1);
  EXPECT_EQ(*at(kReply), 0xEE);
  EXPECT_EQ(generic68::d_pend, 0u);
  EXPECT_EQ(Sound65::Sound(SOUND_THROW_1)->PlayState(), CSound::kStarted);
}

class Eeprom : public Board {};

TEST_F(Eeprom, AMissingImageGivesTheFactoryOptionsInRecordsZeroAndOne) {
  testsupport::ArchiveWriter archive;
  archive.add("other.bin", std::vector<uint8_t>(8));
  writeArchive(archive);
  testing::internal::CaptureStdout();
  bin_init("Wudd.sr");
  testing::internal::GetCapturedStdout();
  std::memset(at(kEeprom), 0, kEepromBytes);
  machine::LoadEE();
  EXPECT_EQ(*at(kEeprom + 0x100), 0xFF);
  EXPECT_EQ(machine::eerom_readw(kGameOptionOffset), kDefaultOptions);
  EXPECT_EQ(machine::eerom_readw(kFactoryWordOffset), kFactoryWord);
  // The word at offset 12 is data bytes 2 and 3 of record 1, in words 6 and 7.
  EXPECT_EQ(*at(kEeprom + 30 + 2 * 6 + 1), kDefaultOptions >> 8);
  EXPECT_EQ(*at(kEeprom + 30 + 2 * 7 + 1), kDefaultOptions & 0xFF);
  // Only the two option records: the work RAM after their 20 bytes is the game's.
  *at(kOptionBytes + kOptionByteCount) = 0x5C;
  machine::RomToRam();
  EXPECT_EQ(*at(kOptionBytes + kOptionByteCount), 0x5C);
}

TEST_F(Eeprom, WordReadsChargeABusAccess) {
  machine::ResetEE();
  generic68::clocks = 100;
  machine::eerom_readw(kGameOptionOffset);
  EXPECT_EQ(generic68::clocks, 96);
}

}  // namespace
}  // namespace wudd_test
