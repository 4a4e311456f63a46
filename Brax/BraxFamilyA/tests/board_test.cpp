// Board family A through its members and the 68000 core: write decoding,
// inputs and status bits, the bank window, ROM and EEPROM loading and the
// frame timing with its raster-interrupt burst, with HEXW's kind of hooks and
// (where they differ) GLEDDO's.
#include <cstring>
#include <string>
#include <vector>

#include "EepromWindow.h"
#include "SimpleIO.h"
#include "archive.h"
#include "archive_writer.h"
#include "board68_fixture.h"
#include "family_a.h"
#include "family_test_program.h"
#include "generic68.h"
#include "machine6502.h"
#include "machine68.h"

namespace {

using namespace family_a;

class FamilyA : public board68test::Board68Test {
protected:
  FamilyA() : Board68Test(21, "Hexwin.sr", familytest::PowerOn) {}

  // A program ROM whose four bank blocks' words all read 0x1000 + k.
  static std::vector<uint8_t> programRom(uint32_t bytes = 0xC0000) {
    std::vector<uint8_t> rom(bytes, 0);
    for (uint32_t k = 0; k < 4; ++k)
      for (uint32_t i = 0; i < kBankBytes; i += 2) {
        rom[kBankWindow + kBankBytes * k + i] = 0x10;
        rom[kBankWindow + kBankBytes * k + i + 1] = uint8_t(k);
      }
    rom[kFactoryByteAddress] = 0x5C;
    rom[0x010070] = 0x12;
    rom[0x010071] = 0x34;
    return rom;
  }
  void openArchive(const testsupport::ArchiveWriter& archive) {
    writeArchive(archive);
    testing::internal::CaptureStdout();
    bin_init(archiveName);
    testing::internal::GetCapturedStdout();
  }
  // The board as machine::Init leaves it from an archive with `rom`.
  bool init(const std::vector<uint8_t>& rom) {
    testsupport::ArchiveWriter archive;
    archive.add("fixedcpu.hxw", rom);
    openArchive(archive);
    testing::internal::CaptureStdout();
    const bool loaded = machine::Init();
    printed = testing::internal::GetCapturedStdout();
    return loaded;
  }
  std::string printed;
};

TEST_F(FamilyA, WritesAreStoredOrDroppedByAddress) {
  ASSERT_TRUE(init(programRom()));
  struct Row {
    uint32_t address;
    bool stored;
  };
  const Row rows[] = {
      {0x000100, false}, {0x081000, false}, {0x08A000, false}, {0x3FFFFF, false}, {0x400000, true},
      {0x402000, true},  {0x402001, false}, {0x7FFFFF, false}, {0x800000, true},  {0x800001, false},
      {0x820000, true},  {0x860000, true},  {0x860001, false}, {0xA00000, true},  {0xB005FF, true},
      {0xF00FFF, true},  {0xF01000, false}, {0xF20001, false}, {0xF40003, false}, {0xF60001, false},
      {0xFC0001, false}, {0xFE0000, false}, {0xFFFFFF, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.address);
    const uint8_t before = *at(row.address);
    generic68::bus_writeb(row.address, uint8_t(before ^ 0x5A));
    EXPECT_EQ(*at(row.address), row.stored ? uint8_t(before ^ 0x5A) : before);
  }
  // A word at the last work-RAM address is stored whole; one past it is not.
  generic68::bus_writew(0x402000, 0xBEEF);
  EXPECT_EQ(word(0x402000), 0xBEEFu);
  generic68::bus_writew(0x402002, 0xBEEF);
  EXPECT_EQ(word(0x402002), 0u);
  // A write into the chip's range changes neither the window nor its bank.
  generic68::bus_writew(0x80040, 0x7777);
  EXPECT_EQ(word(0x80040), 0x1000u);
  EXPECT_EQ(lasttrun, -1);
}

TEST_F(FamilyA, SoundCommandsAndTheResetBitReachTheLatch) {
  ASSERT_TRUE(init(programRom()));
  generic68::bus_writew(kSoundCommand, 0x1234);
  EXPECT_EQ(m65.lastCommand, 0x34);
  generic68::bus_writew(kControlLatch, 0x0030);  // bit 7 clear: stored, no reset
  EXPECT_EQ(m65.lastCommand, 0x34);
  EXPECT_EQ(*at(kPageLatch), 0x30);
  generic68::bus_writew(kControlLatch, 0x0080);
  EXPECT_EQ(m65.lastCommand, machine6502::kNoCommand);
  EXPECT_EQ(*at(kReply), 0xFF);  // the reset's reply, with level 6 later
  EXPECT_EQ(generic68::d_pend, 6u);
}

TEST_F(FamilyA, TrackballBytesAndAnalogWords) {
  ASSERT_TRUE(init(programRom()));
  machine::trakball(0x1AB, 0x2CD, 1);  // the low bytes of the counts
  EXPECT_EQ(*at(kTrackball + 4), 0xAB);
  EXPECT_EQ(*at(kTrackball + 6), 0xCD);
  EXPECT_EQ(*at(kTrackball), 0);
  machine::analog(2, 0x00F0);
  EXPECT_EQ(word(kAnalog + 4), 0x00F0u);
  EXPECT_EQ(word(kAnalog + 2), 0u);
}

TEST_F(FamilyA, SwitchBitsKeepTheStatusBitsBesideThem) {
  struct Case {
    const char* what;
    const Profile* profile;
    uint8_t status;  // byte 0xF60001 after switches(0x05) over status 0xF0
    uint8_t copy;
  };
  const Case cases[] = {
      {"HEXW's nibble and its copy", &familytest::kHexwKind, 0xF5, 0xF5},
      {"GLEDDO's two start switches, no copy", &familytest::kGleddoKind, 0xF1, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseProfile(c.profile);
    *at(kStatus) = 0xF0;
    *at(kStatusCopy) = 0;
    machine::switches(0x05);
    EXPECT_EQ(*at(kStatus), c.status);
    EXPECT_EQ(*at(kStatusCopy), c.copy);
  }
}

TEST_F(FamilyA, StatusBitsAndTheirSense) {
  ASSERT_TRUE(init(programRom()));
  EXPECT_EQ(*at(kStatus) & 0xD0, 0x50);  // self-test off, not in the blank, buffer empty
  struct Row {
    void (*set)(bool);
    int (*get)();
    unsigned bit;
    bool activeLow;
  };
  const Row rows[] = {{machine::selftest, machine::selftest, kSelfTestBit, true},
                      {machine::vblank, machine::vblank, kVblankBit, true},
                      {machine::writebufferfull, machine::writebufferfull, kBufferFullBit, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bit);
    row.set(true);
    EXPECT_EQ(row.get(), 1);
    EXPECT_EQ((*at(kStatus) & row.bit) != 0, !row.activeLow);
    row.set(false);
    EXPECT_EQ(row.get(), 0);
    EXPECT_EQ((*at(kStatus) & row.bit) != 0, row.activeLow);
  }
  generic68::pending[4] = 1;
  machine::vblank(false);  // the blank's end drops a level-4 request still waiting
  EXPECT_EQ(generic68::pending[4], 0u);
}

TEST_F(FamilyA, ScrollRegistersByProfile) {
  ASSERT_TRUE(init(programRom()));
  machine::Hscroll(0xFF90);
  machine::Vscroll(0x0345);
  EXPECT_EQ(machine::Hscroll(), 0x190);
  EXPECT_EQ(machine::Vscroll(), 0x145);
  UseProfile(&familytest::kGleddoKind);
  machine::Hscroll(0x11);  // no setters: the registers keep their words
  machine::Vscroll(0x22);
  EXPECT_EQ(machine::Hscroll(), 0);
  EXPECT_EQ(machine::Vscroll(), 0x145);
}

// The simplified bank switch through the core's read hooks.
TEST_F(FamilyA, TheWindowTakesTheBankTheReadHooksPick) {
  struct Case {
    const char* what;
    uint16_t opcode;
    uint32_t a0;
    uint32_t d0;       // D0 after the instruction (MOVE.L)
    uint32_t window;   // word at 0x80000 afterwards
    int lasttrun;
  };
  const Case cases[] = {
      {"MOVE.W (A0),(A1) at 0x80040 copies bank 2 before the read", 0x3290, 0x80040, 0, 0x1002, 2},
      {"MOVE.W (A0),(A1) at 0x80042 copies nothing", 0x3290, 0x80042, 0, 0x1000, -1},
      {"MOVE.L (A0),D0 at 0x8001E reads, then 0x80020 copies bank 1", 0x2010, 0x8001E, 0x10001000, 0x1001, 1},
      {"MOVE.W (A0),(A1) at 0x80060 (lower half of a page) copies bank 3", 0x3290, 0x80060, 0, 0x1003, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(init(programRom()));
    lasttrun = -1;
    code(0x1000, {c.opcode});
    generic68::MPC = 0x1000;
    generic68::reg68[8] = c.a0;
    generic68::reg68[9] = 0x400100;
    step();
    if (c.opcode == 0x2010) {
      EXPECT_EQ(generic68::reg68[0], c.d0);
    } else {
      EXPECT_EQ(word(0x400100), c.window);  // the word read after the switch
    }
    EXPECT_EQ(word(kBankWindow), c.window);
    EXPECT_EQ(lasttrun, c.lasttrun);
  }
  // In the lower half of a page the bank is copied again on every access.
  ASSERT_TRUE(init(programRom()));
  code(0x1000, {0x3290});
  generic68::MPC = 0x1000;
  generic68::reg68[8] = 0x80040;
  step();
  pokeW(kBankWindow, 0x7777);
  generic68::MPC = 0x1000;
  step();
  EXPECT_EQ(word(kBankWindow), 0x1002u);
}

TEST_F(FamilyA, TheChipKindSendsAccessesToTheChip) {
  UseProfile(&familytest::kGleddoKind);
  ASSERT_TRUE(init(programRom()));
  const Trunvel::Chip& chip = Trunvel::chips[3];
  generic68::TRUNIT(kBankWindow + 2 * uint32_t(chip.bank[2]));
  EXPECT_EQ(machine::trun.CurrentBank(), 2);
  EXPECT_EQ(word(kBankWindow), 0x1002u);
  EXPECT_EQ(lasttrun, -1);
}

TEST_F(FamilyA, ProgramRomAndBankImagesFromTheArchive) {
  ASSERT_TRUE(init(programRom()));
  EXPECT_EQ(printed, "");
  for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(word(kBankImages + kBankBytes * k), 0x1000u + k);
  EXPECT_EQ(word(kBankWindow), 0x1000u);  // the chip's start-up leaves bank 0
  EXPECT_EQ(*at(kFactoryByteAddress), 0x5C);

  struct Case {
    const char* what;
    bool member;
    uint32_t bytes;
    const char* line;
  };
  const Case cases[] = {
      {"missing", false, 0, "ROM member fixedcpu.hxw is missing; the board does not run"},
      {"short", true, 0xBFFFF, "ROM member fixedcpu.hxw is too short; the board does not run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    familytest::PowerOn();
    testsupport::ArchiveWriter archive;
    if (c.member) archive.add("fixedcpu.hxw", programRom(c.bytes));
    openArchive(archive);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(machine::Init());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    EXPECT_EQ(word(kBankImages), 0u);
  }
}

TEST_F(FamilyA, EepromFromTheArchiveOrTheFactoryReset) {
  // A stored image: its bytes as they are.
  ASSERT_TRUE(init(programRom()));
  std::vector<uint8_t> stored(EepromWindow::kImageBytes, 0xFF);
  stored[0x200] = 0x42;
  {
    familytest::PowerOn();
    testsupport::ArchiveWriter archive;
    archive.add("fixedcpu.hxw", programRom());
    archive.add("EEROM.hxw", stored);
    openArchive(archive);
    ASSERT_TRUE(machine::Init());
    machine::LoadEE();
    EXPECT_EQ(*at(kEepromImage + 0x200), 0x42);
  }
  struct Case {
    const char* what;
    const Profile* profile;
    int options;
  };
  const Case cases[] = {
      {"HEXW: the program's factory option word 99", &familytest::kHexwKind, 99},
      {"GLEDDO: the option word from ROM word 0x10070", &familytest::kGleddoKind, 0x1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    familytest::PowerOn();
    UseProfile(c.profile);
    ASSERT_TRUE(init(programRom()));
    machine::LoadEE();  // no member: the factory reset
    EXPECT_EQ(machine::eerom_readw(kOptionOffset), c.options);
    EXPECT_EQ(machine::eerom_readw(kFactoryOffset), kFactoryWord);
    EXPECT_EQ(machine::eerom_readb(19), 0x5C);
    EXPECT_EQ(*at(kEepromImage + 0x200), 0xFF);  // erased past the records
  }
  // InitEE alone: HEXW's writes the settings' default option word.
  familytest::PowerOn();
  ASSERT_TRUE(init(programRom()));
  machine::ResetEE();
  machine::InitEE();
  EXPECT_EQ(machine::eerom_readw(kOptionOffset), 114);
}

// A 68000 program whose level-2, level-3 and level-4 handlers count their
// runs in work RAM, run frame by frame.
class FrameTiming : public FamilyA {
protected:
  static constexpr uint32_t kCounts = 0x400100;  // level 2, 3, 4: a word each
  void SetUp() override {
    FamilyA::SetUp();
    std::vector<uint8_t> rom = programRom();
    auto put = [&rom](uint32_t a, std::initializer_list<uint16_t> words) {
      for (uint16_t w : words) {
        rom[a] = uint8_t(w >> 8);
        rom[a + 1] = uint8_t(w);
        a += 2;
      }
    };
    put(0x000000, {0x0040, 0x1F00, 0x0000, 0x0400});  // stack 0x401F00, start 0x400
    put(0x000068, {0x0000, 0x1000, 0x0000, 0x1010, 0x0000, 0x1020});
    put(0x000400, {0x46FC, 0x2000, 0x60FE});  // MOVE #$2000,SR; BRA.S *
    for (uint32_t i = 0; i < 3; ++i)          // ADDQ.W #1,(count i).L; RTE
      put(0x1000 + 0x10 * i, {0x5279, 0x0040, uint16_t(0x0100 + 2 * i), 0x4E73});
    ASSERT_TRUE(init(rom));
  }
  static uint32_t count(int level) { return word(kCounts + 2 * uint32_t(level - 2)); }
};

TEST_F(FrameTiming, EachFrameRunsTheRasterHandlerEightTimesThenLevelThree) {
  EXPECT_EQ(generic68::ongo(), 1);  // start-up: the first blank starts
  EXPECT_EQ(machine::vblank(), 1);
  EXPECT_EQ(count(4), 0u);  // its level-4 handler runs at the start of the next frame
  for (uint32_t frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(generic68::ongo(), 1);
    EXPECT_EQ(machine::vblank(), 1);  // the frame ends as the blank starts
    EXPECT_EQ(count(2), 8 * frame);
    EXPECT_EQ(count(3), frame);
    EXPECT_EQ(count(4), frame);
    EXPECT_EQ(familytest::blankEnds, int(frame));
  }
}

TEST_F(FrameTiming, TheBlankEndKindHasNoBurstAndEndsWithTheBlank) {
  UseProfile(&familytest::kGleddoKind);
  EXPECT_EQ(generic68::ongo(), 1);  // start-up: the first blank, ending the first frame
  EXPECT_EQ(count(4), 1u);
  for (uint32_t frame = 1; frame <= 2; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(generic68::ongo(), 1);
    EXPECT_EQ(machine::vblank(), 0);
    EXPECT_EQ(count(4), frame + 1);
  }
  EXPECT_EQ(count(2), 0u);
  EXPECT_EQ(count(3), 0u);
  EXPECT_EQ(familytest::blankEnds, 0);
}

}  // namespace
