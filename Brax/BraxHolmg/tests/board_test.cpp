// HOLMG's board through its contract: write decoding of every row of the
// memory map, the chip's window and read hooks, switches, frame timing and
// interrupts, EEPROM and the ROM sets.
#include <cstring>

#include "CGameCart.h"
#include "SetupHolmg.h"
#include "generic68.h"
#include "holmg_board.h"
#include "holmg_content.h"
#include "holmg_fixture.h"
#include "holmg_program.h"
#include "machine68.h"

namespace holmg_test {
namespace {

using namespace holmg;

class Board : public HolmgTest {
protected:
  // The image as machine::Init leaves it, without the game interface: bank
  // k's words all read 0x1000 + k; set 0's chip (type 1).
  void boardOnly() {
    generic68::powerOn(machine::program);
    for (int k = 0; k < 4; ++k)
      for (uint32_t i = 0; i < 0x2000; i += 2) pokeW(kChipStart + 0x2000 * uint32_t(k) + i, 0x1000 + uint32_t(k));
    std::memcpy(at(kBankImages), at(kChipStart), kChipBytes);
    machine::trun = Trunvel(Trunvel::Revision::Later);
    machine::trun.AssignHW(kRomSet[0].chipType, at(kBankImages), at(kChipStart));
    machine::trun.SetBank(3);
    machine::trun.SetBank(0);
  }
};

TEST_F(Board, WritesAreStoredOrDroppedByAddress) {
  boardOnly();
  struct Row {
    uint32_t address;
    bool stored;
  };
  const Row rows[] = {
      {0x000100, false}, {0x040070, false}, {0x7FFFFE, false}, {0x800000, true},  {0x801FFF, true},
      {0x802000, true},  {0x802FFF, true},  {0x803000, false}, {0x803001, false}, {0x803009, false},
      {0x80300F, false}, {0x804000, false}, {0x8FFFFF, false}, {0x900000, true},  {0x905F70, true},
      {0x910000, true},  {0x930000, true},  {0xFFFFFF, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.address);
    const uint8_t before = *at(row.address);
    generic68::bus_writeb(row.address, 0x5A);
    EXPECT_EQ(*at(row.address), row.stored ? 0x5A : before);
  }
  // Words and longs in 68000 byte order.
  generic68::bus_writel(0x800010, 0x12345678);
  EXPECT_EQ(word(0x800010), 0x1234u);
  EXPECT_EQ(word(0x800012), 0x5678u);
  // The address space is 16 MB: the top byte of an address is not decoded.
  generic68::bus_writew(0xAA900020, 0xBEEF);
  EXPECT_EQ(word(0x900020), 0xBEEFu);
}

TEST_F(Board, WritesToTheChipRangeReachTheChipAndStoreNothing) {
  boardOnly();
  generic68::bus_writeb(0x3A123, 0x77);  // no chip word: the chip hears it, nothing changes
  EXPECT_EQ(machine::trun.CurrentBank(), 0);
  EXPECT_EQ(word(0x3A122), 0x1001u);
  generic68::bus_writew(0x38034, 0x7777);  // chip type 1: the word of bank 1
  EXPECT_EQ(machine::trun.CurrentBank(), 1);
  EXPECT_EQ(word(0x38034), 0x1001u);  // the window holds bank 1, not the written value
}

TEST_F(Board, SoundWritesReachTheLatch) {
  boardOnly();
  generic68::bus_writeb(kSoundCommand, 0x2C);
  EXPECT_EQ(m65.lastCommand, 0x2C);
  generic68::bus_writew(kSoundCommand, 0x1234);  // the low byte
  EXPECT_EQ(m65.lastCommand, 0x34);

  // The reset line: a new non-zero bit 0 resets the sound board, whose reply
  // 0xFF comes 1000 cycles later with level 6.
  generic68::bus_writeb(kSoundReset, 0x02);  // bit 0 clear: no change
  EXPECT_EQ(m65.lastCommand, 0x34);
  generic68::bus_writeb(kSoundReset, 0x01);
  EXPECT_EQ(m65.lastCommand, machine6502::kNoCommand);
  EXPECT_EQ(*at(kReplyAddress), 0xFF);
  EXPECT_EQ(generic68::d_pend, 6u);
  EXPECT_EQ(machine::writebufferfull(), 0);  // the reply was read at once
  generic68::bus_writeb(kSoundReset, 0x01);  // the same line again: nothing
  EXPECT_EQ(m65.resetLine, 1);
}

TEST_F(Board, SwitchBitsAreKeptInTheStatusWord) {
  boardOnly();
  machine::Reset();
  EXPECT_EQ(word(kStatus) & 0x68, 0x48u);  // self-test off, not in the blank, buffer empty
  struct Row {
    void (*set)(bool);
    int (*get)();
    uint32_t bit;
    bool activeLow;
  };
  const Row rows[] = {{machine::selftest, machine::selftest, kSelfTestBit, true},
                      {machine::vblank, machine::vblank, kVblankBit, true},
                      {machine::writebufferfull, machine::writebufferfull, kBufferFullBit, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bit);
    row.set(true);
    EXPECT_EQ(row.get(), 1);
    EXPECT_EQ((word(kStatus) & row.bit) != 0, !row.activeLow);
    row.set(false);
    EXPECT_EQ(row.get(), 0);
    EXPECT_EQ((word(kStatus) & row.bit) != 0, row.activeLow);
  }
}

TEST_F(Board, AFrameEndsWhenTheBlankStartsWithLevelFour) {
  boardOnly();
  machine::Reset();
  generic68::clocks = 0;
  EXPECT_EQ(generic68::clockdown(), 1);
  EXPECT_EQ(generic68::clocks, kBlankCycles);
  EXPECT_EQ(machine::vblank(), 1);
  EXPECT_EQ(word(kStatus) & kVblankBit, 0u);
  EXPECT_NE(generic68::pending[4], 0u);
  EXPECT_EQ(generic68::clockdown(), 0);
  EXPECT_EQ(generic68::clocks, kDisplayCycles);
  EXPECT_EQ(machine::vblank(), 0);
  EXPECT_EQ(generic68::pending[4], 0u);  // leaving the blank drops a level 4 not yet taken

  // A parked reply interrupt comes first and does not end the frame.
  generic68::clocks = 5000;
  generic68::DelayedInt(1000, 6);
  EXPECT_EQ(generic68::clocks, 1000);
  generic68::clocks = -1;
  EXPECT_EQ(generic68::clockdown(), 0);
  EXPECT_EQ(generic68::d_pend, 0u);
  EXPECT_EQ(machine::vblank(), 0);
}

TEST_F(Board, FastPathReadsOfTheChipRangeReachTheChip) {
  // MOVE.W (A0),D0; MOVE.B (A0),D0; MOVE.B (A1),D0; MOVE.L (A0),D0 read
  // first; MOVE.W (A0),(A1) tells the chip first; MOVE.W (A0),D1 is not
  // reported. A0 and A1 hold the word of bank 1 (chip type 1).
  struct Row {
    uint16_t opcode;
    uint32_t read;  // D0 or the word at A1 afterwards
    int bank;
  };
  const Row rows[] = {
      {0x3010, 0x1000, 1}, {0x1010, 0x10, 1}, {0x1011, 0x10, 1},
      {0x2010, 0x10001000, 1}, {0x3290, 0x1001, 1}, {0x3210, 0x1000, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.opcode);
    boardOnly();
    generic68::reg68[8] = 0x38034;
    generic68::reg68[9] = row.opcode == 0x3290 ? 0x800100 : 0x38034;
    generic68::reg68[0] = generic68::reg68[1] = 0;
    code(0x1000, {row.opcode});
    generic68::MPC = 0x1000;
    step();
    const uint32_t got = row.opcode == 0x3290 ? word(0x800100) : row.opcode == 0x3210 ? generic68::reg68[1] & 0xFFFF
                                                                                        : generic68::reg68[0];
    EXPECT_EQ(got & (row.opcode == 0x2010 ? 0xFFFFFFFF : row.opcode >> 12 == 1 ? 0xFF : 0xFFFF), row.read);
    EXPECT_EQ(machine::trun.CurrentBank(), row.bank);
  }
}

TEST_F(Board, TheEepromComesFromTheSetsMemberOrTheFactoryValues) {
  // Present: the member's bytes. Missing: 0xFF, the option word from program
  // ROM at 0x40070 and the factory word.
  std::vector<uint8_t> image = EepromImage();
  image[100] = 0x42;
  writeArchive(board68test::replaced(standardArchive(), "EEROM.hlm", image));
  bootWithPlayers(2);
  EXPECT_EQ(*at(kEepromStart + 100), 0x42);

  TearDown();
  SetUp();
  writeArchive(board68test::without(standardArchive(), "EEROM.hlm"));
  bootWithPlayers(2);
  EXPECT_EQ(*at(kEepromStart + 100), 0xFF);
  EXPECT_EQ(machine::eerom_readw(kFactoryOffset), kFactoryWord);
  const int32_t before = generic68::clocks;
  EXPECT_EQ(machine::eerom_readb(kFactoryOffset + 1), kFactoryWord & 0xFF);
  EXPECT_EQ(generic68::clocks, before - 4);
  EXPECT_EQ(machine::eerom_readb(kDecodedBytes), 0);  // outside the decoded bytes
}

TEST_F(Board, DecodedBytesWrittenAreEncodedIntoTheirRecords) {
  boardOnly();
  std::memset(at(kEepromStart), 0xFF, kEepromBytes);
  machine::eerom_writew(12, 0xABCD);
  uint8_t data[10];
  machine::eerom_read(1, data);
  EXPECT_EQ(data[2], 0xAB);
  EXPECT_EQ(data[3], 0xCD);
  EXPECT_EQ(word(kDecodedEeprom + 12), 0xABCDu);
  // Records past the image are neither read nor written.
  std::memset(data, 0x11, sizeof data);
  machine::eerom_write(136, data);
  machine::eerom_read(-1, data);
  EXPECT_EQ(data[0], 0x11);
}

TEST_F(Board, OptionsPickTheRomSetAndRestartTheBoard) {
  writeArchive();
  bootWithPlayers(4);
  EXPECT_EQ(theGameCart.GetRoms(), 1);
  EXPECT_EQ(machine::trun.CurrentBank(), 0);
  unsigned char settings[5] = {2, 0, 0, 0, 0};
  Settings.SetDifficulty(0, 0, 0, settings, 0);
  EXPECT_EQ(theGameCart.GetRoms(), 0);
  EXPECT_EQ(ROMS, 0);
  EXPECT_EQ(generic68::clocks, -15);  // restarted
  EXPECT_EQ(word(kChipStart + 0x100), 0xB000u);
  generic68::clocks = 77;
  Settings.SetDifficulty(0, 0, 0, settings, 0);  // the same set: no restart
  EXPECT_EQ(generic68::clocks, 77);

  // Set 2 is in the tables though no option picks it: its program and chip.
  EXPECT_EQ(theGameCart.SetRoms(2), 1);
  machine::Init();
  frames(10);
  EXPECT_EQ(word(kBankImages + 0x100), 0xB020u);
  EXPECT_EQ(word(kAlphaMap + 2 * (3 * 64 + 7)) & 0xFF, 'B');
  EXPECT_EQ(word(kAlphaMap + 2 * (3 * 64 + 25)) & 0xFF, '3');  // bank 3 read through the type-2 chip
}

}  // namespace
}  // namespace holmg_test
