// GRAS's board through its contract: write decoding of every row of the
// memory map and the mirrored top, the sound latch, switches, frame timing
// and EEPROM.
#include <cstring>

#include "CGameCart.h"
#include "SetupGras.h"
#include "generic68.h"
#include "gras_board.h"
#include "gras_content.h"
#include "gras_fixture.h"
#include "gras_program.h"
#include "machine68.h"

namespace gras_test {
namespace {

using namespace gras;

// Tests that call boardOnly see the board after a core power-on with machine::program and a reset,
// with no archive written and no boot.
class Board : public GrasTest {
protected:
  void boardOnly() {
    generic68::powerOn(machine::program);
    machine::Reset();
  }
};

TEST_F(Board, WritesAreStoredOrDroppedByAddress) {
  boardOnly();
  struct Row {
    uint32_t address;
    bool stored;
  };
  // Each row pairs an address with whether a byte write there is kept. Program space, the cheat
  // byte, 0x0E1001 beside the stored 0x0E1000, the port rows and everything up to 0x3DFFFF keep
  // their old byte.
  const Row rows[] = {
      {0x000100, false}, {kCheatByte, false}, {0x0DFFFF, false}, {0x0E0000, true},  {0x0E1000, true},
      {0x0E1001, false}, {0x260000, false},   {0x260031, false}, {0x3DFFFF, false}, {0x3E0000, true},
      {0x3F4ED9, true},  {0x3F7FFF, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.address);
    // A dropped write is measured against the byte already there, not against zero.
    const uint8_t before = *at(row.address);
    generic68::bus_writeb(row.address, 0x5A);
    EXPECT_EQ(*at(row.address), row.stored ? 0x5A : before);
  }
  // The top 32 KB mirror the 32 KB below them.
  generic68::bus_writew(0x3FA000, 0xBEEF);
  // The word written in the mirror lands 0x8000 lower, at 0x3F2000, and translate reports that
  // same address.
  EXPECT_EQ(word(0x3F2000), 0xBEEFu);
  EXPECT_EQ(generic68::translate(0x3FA000), 0x3F2000u);
}

TEST_F(Board, SoundWritesReachTheLatch) {
  boardOnly();
  generic68::bus_writeb(kSoundCommand, 0x30);
  EXPECT_EQ(m65.lastCommand, 0x30);
  // The bytes beside the two registers are neither registers nor stored.
  for (uint32_t beside : {kSoundCommand + 1, kSoundReset + 1}) {
    SCOPED_TRACE(beside);
    // d_pend is cleared before each write so the check shows whether this write alone set it.
    generic68::d_pend = 0;
    generic68::bus_writeb(beside, 0x44);
    EXPECT_EQ(m65.lastCommand, 0x30);
    EXPECT_EQ(generic68::d_pend, 0u);
    EXPECT_EQ(*at(beside), 0);
  }
  // Every reset write clears the latch to kNoCommand, puts 0xFF in the reply byte and sets d_pend
  // to 6, whatever byte is written.
  for (unsigned value : {0u, 1u, 0xFFu}) {  // any value resets
    SCOPED_TRACE(value);
    generic68::d_pend = 0;
    generic68::bus_writeb(kSoundReset, value);
    EXPECT_EQ(m65.lastCommand, machine6502::kNoCommand);
    EXPECT_EQ(*at(kReplyAddress), 0xFF);
    EXPECT_EQ(generic68::d_pend, 6u);
  }
}

TEST_F(Board, ResetAndSwitchBitsAreActiveLowInTheStatusByte) {
  boardOnly();
  EXPECT_EQ(*at(kPlayer1Port), 0xFF);
  // The idle status is 0x0B. Each row below checks that raising its signal clears its bit and
  // lowering it sets the bit again.
  EXPECT_EQ(*at(kStatus), 0x0B);
  struct Row {
    void (*set)(bool);
    int (*get)();
    uint8_t bit;
  };
  // set and get name the same overloaded function. The member's pointer type picks the bool setter
  // or the int getter.
  const Row rows[] = {{machine::vblank, machine::vblank, kVblankBit},
                      {machine::selftest, machine::selftest, kSelfTestBit},
                      {machine::writebufferfull, machine::writebufferfull, kBufferFullBit}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.bit));
    row.set(true);
    EXPECT_EQ(row.get(), 1);
    EXPECT_EQ(*at(kStatus) & row.bit, 0);
    row.set(false);
    EXPECT_EQ(row.get(), 0);
    EXPECT_EQ(*at(kStatus) & row.bit, row.bit);
  }
}

// From zero clocks, the first clockdown enters the blank, raises pending[4] and returns 0. The
// second leaves the blank, loads the display span, clears pending[4] and returns 1, so only the
// blank's end finishes a frame.
TEST_F(Board, AFrameEndsWhenTheBlankEnds) {
  boardOnly();
  generic68::clocks = 0;
  EXPECT_EQ(generic68::clockdown(), 0);
  EXPECT_EQ(generic68::clocks, kBlankCycles);
  EXPECT_EQ(machine::vblank(), 1);
  EXPECT_NE(generic68::pending[4], 0u);
  EXPECT_EQ(generic68::clockdown(), 1);
  EXPECT_EQ(generic68::clocks, kDisplayCycles);
  EXPECT_EQ(machine::vblank(), 0);
  EXPECT_EQ(generic68::pending[4], 0u);
}

TEST_F(Board, TheEepromComesFromItsMemberOrTheFactoryValues) {
  std::vector<uint8_t> image = EepromImage();
  image[200] = 0x42;
  writeArchive(board68test::replaced(standardArchive(), kEepromImage, image));
  boot();
  EXPECT_EQ(*at(kEepromStart + 200), 0x42);

  // TearDown then SetUp gives the second boot a fresh fixture, so the member-less archive is read
  // from scratch.
  TearDown();
  SetUp();
  writeArchive(board68test::without(standardArchive(), kEepromImage));
  boot();
  EXPECT_EQ(*at(kEepromStart + 200), 0xFF);
  EXPECT_EQ(machine::eerom_readw(kFactoryOffset), kFactoryWord);
  machine::InitEE();
  EXPECT_EQ(machine::eerom_readw(kOptionOffset), kDefaultOptions);
}

TEST_F(Board, ScrollAndBankReadersChargeTheirReads) {
  boardOnly();
  pokeW(kHscroll, 0xFFFF);
  pokeW(kVscroll, 0x1234);
  *at(kBankRegister) = 3;
  generic68::clocks = 100;
  // Each scroll reader keeps the low nine bits: 0xFFFF reads 0x1FF and 0x1234 reads 0x034. The
  // three reads together take 12 clocks, from 100 to 88.
  EXPECT_EQ(machine::Hscroll(), 0x1FF);
  EXPECT_EQ(machine::Vscroll(), 0x034);
  EXPECT_EQ(machine::PlfBank(), 3);
  EXPECT_EQ(generic68::clocks, 88);
}

// The play field's tile numbers: the bank register's bank (a value above 7
// by its low three bits), and in the banked-rows screen rows 20 to 35 from
// their own table while every other row keeps the register's bank.
TEST_F(Board, TileNumbersTakeTheRegisterBankOrTheirRowsBank) {
  boardOnly();
  struct Row {
    uint8_t bank, state;
    int row;
    uint32_t tile;
  };
  const Row rows[] = {
      {0, 0, 22, 0x0123},          {3, 0, 22, 0x3123},          {5, 0, 0, 0x5123},
      {6, 0, 5, 0x0123},           {11, 0, 5, 0x3123},          {0xFF, 0, 5, 0x0123},
      {3, kBankedRowsState, 19, 0x3123}, {3, kBankedRowsState, 20, 0x1123}, {3, kBankedRowsState, 24, 0x5123},
      {3, kBankedRowsState, 35, 0x1123}, {3, kBankedRowsState, 36, 0x3123}, {3, kBankedRowsState, 63, 0x3123},
      {3, kBankedRowsState, 0, 0x3123},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << int(row.bank) << " " << int(row.state) << " row " << row.row);
    *at(kBankRegister) = row.bank;
    *at(kGameState) = row.state;
    // A fresh numbering per row, begun after the register and state bytes are written. The low
    // twelve bits 0x123 of 0xF123 survive, and the top nibble becomes the bank, e.g. register 11
    // gives 0x3123.
    GrasTileNumbering numbering;
    numbering.BeginFrame();
    EXPECT_EQ(numbering.Tile(0xF123, row.row), row.tile);
  }
}

}  // namespace
}  // namespace gras_test
