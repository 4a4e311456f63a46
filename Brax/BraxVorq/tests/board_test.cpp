// The board through the T-11 running assembled programs from its program ROM:
// page layout, store routing, I/O registers, the video window, the scroll
// latch, the interrupt sources and the game hooks.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VorqBoard.h"
#include "asmT11.h"
#include "t11.h"

namespace vorq {
namespace {

using M = machine;

std::vector<uint8_t> soundBytes;
int vsyncs, soundUpdates, soundResets;
uint8_t reply;

void recordSound(uint8_t b) { soundBytes.push_back(b); }
uint8_t giveReply() { return reply; }
void countVsync() { ++vsyncs; }
void countUpdate() { ++soundUpdates; }
void countReset(uint8_t) { ++soundResets; }

class VorqBoardTest : public ::testing::Test {
protected:
  void SetUp() override {
    powerOn();
    soundBytes.clear();
    vsyncs = soundUpdates = soundResets = 0;
    reply = 0;
    links.soundWrite = recordSound;
    links.soundRead = giveReply;
    links.vsync = countVsync;
    links.soundUpdate = countUpdate;
    links.soundReset = countReset;
    M::Reset();
  }
  // Assembles `source` into the program ROM at `at` and points PC at it.
  asmT11::Program load(const std::string& source, uint16_t at = 0x8000) {
    asmT11::Program p = asmT11::assemble(source, at);
    std::memcpy(prog_space + (at - 0x8000), p.bytes.data(), p.bytes.size());
    M::r[7] = at;
    return p;
  }
  void run(const asmT11::Program& p) {
    for (int n = 0; M::r[7] >= p.origin && M::r[7] < p.end() && n < 1000; ++n) step();
  }
  void step() {
    M::op = M::fetch();
    M::em_optable[M::op](M::op);
  }
};

TEST_F(VorqBoardTest, ResetMapsRamVideoWindowBankZeroAndTheProgramRom) {
  EXPECT_EQ(M::r[7], 0x8000);
  EXPECT_EQ(M::hostAddress(0x0000), ram_space);
  EXPECT_EQ(M::hostAddress(0x2000), Alphanumeric_RAM);
  EXPECT_EQ(M::hostAddress(0x4000), page_space);
  EXPECT_EQ(M::hostAddress(0x6000), page_space);
  EXPECT_EQ(M::hostAddress(0x8000), prog_space);
  EXPECT_EQ(M::hostAddress(0xFFFF), prog_space + 0x7FFF);
  EXPECT_EQ(ramWord(kSwitches) & 0x8000, 0x8000);  // self-test off
  EXPECT_EQ(selftest(), 0);
}

TEST_F(VorqBoardTest, StoresAreRoutedByAddress) {
  struct Case {
    const char* program;
    uint16_t address;       // emulated address examined in RAM or the window
    uint16_t expectedWord;  // what a read of it gives afterwards
  } const cases[] = {
      {"MOV #0x1234, @#0x0100", 0x0100, 0x1234},
      {"MOV #0x1234, @#0x13FE", 0x13FE, 0x1234},
      {"MOV #0x1234, @#0x1682", 0x1682, 0x1234},   // no register: RAM
      {"MOV #0x1234, @#0x1680", 0x1680, 0x0000},   // the sound command register
      {"MOV #0x1234, @#0x1600", 0x1600, 0x0000},   // interrupt control
      {"MOV #0x1234, @#0x1800", 0x1800, 0x8000},   // switch inputs are read-only
      {"MOVB #0x12, @#0x1801", 0x1800, 0x1200},    // the odd byte matches no register
      {"MOV #0x1234, @#0x2002", 0x2002, 0x1234},   // video window
      {"MOV #0x1234, @#0x4000", 0x4000, 0x0000},   // ROM
      {"MOV #0x1234, @#0x9000", 0x9000, 0x0000},
      {"MOVB #0x12, @#0x4001", 0x4000, 0x0000},    // byte stores into the ROM are dropped too
      {"MOVB #0x12, @#0xFFFF", 0xFFFE, 0x0000},
      {"CLR @#0x1700", 0x1700, 0x0000},
      {"INC @#0x1600", 0x1600, 0x0001},            // read-modify-write bypasses the decoding
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    SetUp();
    run(load(c.program));
    EXPECT_EQ(M::readWord(c.address), c.expectedWord);
  }
}

TEST_F(VorqBoardTest, InterruptControlAndSoundCommandAreRegisters) {
  run(load("MOV #0x000C, @#0x1600\n MOVB #0x25, @#0x1680\n MOV #0x0117, @#0x1680\n INC @#0x1600"));
  EXPECT_EQ(INTCNT, 0x000C);
  EXPECT_EQ(soundBytes, (std::vector<uint8_t>{0x25, 0x17}));
  EXPECT_EQ(ramWord(0x1680), 0);
  EXPECT_EQ(ramWord(0x1600), 1);
}

TEST_F(VorqBoardTest, BankRegistersMapThePagedRom) {
  for (int bank = 0; bank < 64; ++bank) page_space[bank * kBankBytes] = uint8_t(bank + 1);
  setpot(0, 0x77);
  run(load("MOV #0x0C00, @#0x1400\n MOV #0xFC00, @#0x1402\n MOVB @#0x4000, R0\n MOVB @#0x6000, R1"));
  EXPECT_EQ(M::r[0], 4);   // bank 3
  EXPECT_EQ(M::r[1], 64);  // bank 63
  EXPECT_EQ(ram_space[0x1400], 0x77);  // the analog value stays
  M::Reset();
  EXPECT_EQ(M::readByte(0x4000), 1);
  EXPECT_EQ(M::readByte(0x6000), 1);
}

TEST_F(VorqBoardTest, AnalogChannelSelectPlacesItsValue) {
  setpot(1, 0x42);
  setpot(2, 0x99);
  run(load("MOV R0, @#0x1482"));
  EXPECT_EQ(POTreader, 1);
  EXPECT_EQ(ram_space[0x1400], 0x42);
  setpot(1, 0x43);
  EXPECT_EQ(ram_space[0x1400], 0x43);
  setpot(2, 0x11);
  EXPECT_EQ(ram_space[0x1400], 0x43);
}

TEST_F(VorqBoardTest, SoundBoardResetSetsReplyAndSwitchWord) {
  for (int selfTest : {0, 1}) {
    SCOPED_TRACE(selfTest);
    SetUp();
    selftest(selfTest);
    run(load("MOV #5, @#0x15A0"));
    EXPECT_EQ(ram_space[kSoundReply], 0xFF);
    EXPECT_EQ(ramWord(kSwitches), selfTest ? 0x7FDF : 0xFFDF);
    EXPECT_EQ(soundResets, 1);
    EXPECT_EQ(selftest(), selfTest);
  }
}

TEST_F(VorqBoardTest, SwitchBitsAreActiveLow) {
  setRamWord(kSwitches, 0xFFFF);
  setswitch(0x80, 0xC0);
  EXPECT_EQ(ramWord(kSwitches), 0xFF7F);
  setswitch(0x00, 0xC0);
  EXPECT_EQ(ramWord(kSwitches), 0xFFFF);
  setswitch(0x40, 0x40, 0x0300);
  EXPECT_EQ(ramWord(0x0300), 0x0000);
  setswitch(0x00, 0x40, 0x0300);
  EXPECT_EQ(ramWord(0x0300), 0x0040);
  ram_space[kRamBytes - 1] = 0x5A;
  setswitch(0x00, 0xFFFF, 0x1FFF);  // a word that would leave the RAM: ignored
  EXPECT_EQ(ram_space[kRamBytes - 1], 0x5A);
  EXPECT_EQ(ramWord(kSwitches), 0xFFFF);
}

TEST_F(VorqBoardTest, RePageLatchesScrollAndPages) {
  setRamWord(kHScroll, 0x0123);
  setRamWord(kVScroll, 0x801F);
  RePage();
  EXPECT_EQ(HSCREG, 0x0123);
  EXPECT_EQ(VSCREG, 0x801F);
  EXPECT_EQ(PPAGE0, 0x0C00);
  EXPECT_EQ(PPAGE1, 0x3C00);
}

// TST @#0x8030/0x8038/0x803C and TST at the window routines select the window.
TEST_F(VorqBoardTest, TestHooksSelectTheVideoWindow) {
  struct Case {
    const char* program;
    uint16_t at;
    uint16_t r0;
    const uint8_t* window;
  } const cases[] = {
      {"TST @#0x8038", 0x8100, 0, Playfield_RAM},
      {"TST @#0x803C", 0x8100, 0, Playfield_RAM + 0x2000},
      {"TST @#0x8038\n TST @#0x8030", 0x8100, 0, Alphanumeric_RAM},
      {"TST @#0x8038\n TST @#0x8034", 0x8100, 0, Playfield_RAM},  // another code: no change
      {"TST @#0x8038\n TST (R1)", 0x8070, 0, Alphanumeric_RAM},   // PC 0x8076 after it
      {"TST (R1)", 0x8092, 0x3C, Playfield_RAM + 0x2000},          // PC 0x8094: code in R0
      {"TST (R1)", 0x80A0, 0x38, Playfield_RAM},                   // PC 0x80A2
      {"TST (R1)", 0x80A2, 0x38, Alphanumeric_RAM},                // elsewhere: plain TST
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    SetUp();
    M::r[0] = c.r0;
    M::r[1] = 0x0100;
    run(load(c.program, c.at));
    EXPECT_EQ(M::hostAddress(0x2000), c.window);
  }
  // the window then takes the stores
  SetUp();
  run(load("TST @#0x803C\n MOV #0x4321, @#0x2000"));
  EXPECT_EQ(Playfield_RAM[0x2000], 0x21);
  EXPECT_EQ(Alphanumeric_RAM[0], 0);
}

// TST @#a at the window addresses is still a TST: N and Z from the ROM word
// tested, V and C cleared.
TEST_F(VorqBoardTest, WindowHookKeepsTheFlagsOfItsTest) {
  struct Case {
    uint16_t address, word;
    uint32_t n, z;
  } const cases[] = {{0x8038, 0x8000, 1, 0}, {0x803C, 0x0000, 0, 1}, {0x8030, 0x1234, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    SetUp();
    prog_space[c.address - 0x8000] = uint8_t(c.word);
    prog_space[c.address - 0x8000 + 1] = uint8_t(c.word >> 8);
    M::iiN = c.n ^ 1;
    M::iiZ = c.z ^ 1;
    M::iiV = M::iiC = 1;
    run(load("TST @#" + std::to_string(c.address), 0x8100));
    EXPECT_EQ(M::iiN, c.n);
    EXPECT_EQ(M::iiZ, c.z);
    EXPECT_EQ(M::iiV, 0u);
    EXPECT_EQ(M::iiC, 0u);
    EXPECT_EQ(M::r[7], 0x8104);
  }
  EXPECT_EQ(M::hostAddress(0x2000), Alphanumeric_RAM);
}

TEST_F(VorqBoardTest, ReplyHookRefreshesTheReplyByteBeforeBisb) {
  reply = 0x55;
  M::r[2] = 0x0100;
  run(load("BISB @#0x1C00, R2\n BISB @#0x1C02, R3"));
  EXPECT_EQ(ram_space[kSoundReply], 0x55);
  EXPECT_EQ(M::r[2], 0x0155);
  EXPECT_EQ(M::r[3], 0);
}

TEST_F(VorqBoardTest, IdleLoopHooksEndTheSlice) {
  struct Case {
    const char* program;
    uint16_t at;
    int flags;  // N Z V C
    bool endsSlice;
  } const cases[] = {
      {".word 0773", 0x8D5C, 0, true},
      {".word 0773", 0x8D5A, 0, false},  // the same branch elsewhere
      {"BGT .+0x20", 0x8712, 4, true},   // not taken: PC 0x8714 afterwards
      {"BGT .+0x20", 0x8712, 0, false},  // taken: lands elsewhere
      {"BGT .+4", 0x8710, 0, true},      // taken: lands on 0x8714
      {"BGT .+4", 0x8710, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " at " + std::to_string(c.at));
    SetUp();
    M::iiZ = (c.flags >> 2) & 1;
    load(c.program, c.at);
    M::clocks = 100;
    step();
    EXPECT_EQ(M::clocks, c.endsSlice ? 1 : 100);
  }
}

TEST_F(VorqBoardTest, SteeringHookStoresWranglAfterTheCompare) {
  WRANGL = 99;
  M::r[6] = 0x0700;
  load("CMP (SP)+, (SP)+", 0x8E2A);
  step();
  EXPECT_EQ(ramWord(0x01C6), 99);
  EXPECT_EQ(M::r[6], 0x0704);
  SetUp();
  WRANGL = 99;
  load("CMP (SP)+, (SP)+", 0x8E28);
  step();
  EXPECT_EQ(ramWord(0x01C6), 0);
}

// A frame: 7 slices; the slice source runs at every slice end, the frame
// source at the 7th; the motion-object area is copied at six of them.
TEST_F(VorqBoardTest, FramesRaiseSliceAndFrameInterruptsAndSnapshotTheMotionObjects) {
  const asmT11::Program p = load(R"(
        MTPS  #0
        MOV   #0x000C, @#0x1600
idle:   BR    idle
slice:  INC   @#0x3800      ; motion-object area through the window
        INC   @#0x0200
        RTI
frame:  INC   @#0x0202
        RTI
  )");
  setRamWord(0x0040, uint16_t(p.symbol("frame")));
  setRamWord(0x0050, uint16_t(p.symbol("slice")));
  M::ongo();
  EXPECT_EQ(ramWord(0x0200), 6);  // the 7th slice interrupt is taken in the next frame's first instruction
  EXPECT_EQ(ramWord(0x0202), 0);
  EXPECT_EQ(vsyncs, 1);
  EXPECT_EQ(soundUpdates, 7);
  EXPECT_EQ(icnt, 0);
  EXPECT_EQ(mcount, 1);
  const uint8_t expected[6] = {6, 1, 2, 3, 4, 5};
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(memzone[slot * kMotionListBytes], expected[slot]) << slot;
  M::ongo();
  EXPECT_EQ(ramWord(0x0202), 1);
  EXPECT_EQ(ramWord(0x0200), 13);
  EXPECT_EQ(vsyncs, 2);
}

TEST_F(VorqBoardTest, BlockBytesHoldTheInterruptsBack) {
  const asmT11::Program p = load("MTPS #0\nMOV #0x000C, @#0x1600\nidle: BR idle\nslice: INC @#0x0200\nRTI\nframe: INC @#0x0202\nRTI");
  setRamWord(0x0040, uint16_t(p.symbol("frame")));
  setRamWord(0x0050, uint16_t(p.symbol("slice")));
  ram_space[kSliceBlock] = 1;
  M::ongo();
  M::ongo();
  EXPECT_EQ(ramWord(0x0200), 0);
  EXPECT_EQ(ramWord(0x0202), 1);
  ram_space[kSliceBlock] = 0;
  ram_space[kFrameBlock] = 1;
  M::ongo();  // runs the frame interrupt raised at the end of the last frame
  M::ongo();
  EXPECT_EQ(ramWord(0x0202), 2);
  EXPECT_GT(ramWord(0x0200), 0);
}

int fakeLoad(const char* name, void* buffer, int size, int) {
  if (std::string(name) == "fixedcpu.Vorq") {
    std::memset(buffer, 0xAB, size_t(size));
    return 1;
  }
  return 0;
}

TEST_F(VorqBoardTest, RomFilesLoadThroughTheLoader) {
  EXPECT_FALSE(LoadRomFiles());  // no loader
  links.load = fakeLoad;
  EXPECT_FALSE(LoadRomFiles());  // the paged ROM is missing
  EXPECT_EQ(prog_space[0], 0xAB);
  EXPECT_EQ(prog_space[kProgramBytes - 1], 0xAB);
  EXPECT_EQ(page_space[0], 0);
  EXPECT_TRUE(programRomLoaded);  // the board runs on with zero banks
  // The program's own loader of the program ROM, when given, decides.
  links.loadRom = [](const char*, void*, int) { return false; };
  EXPECT_FALSE(LoadRomFiles());
  EXPECT_FALSE(programRomLoaded);
}

}  // namespace
}  // namespace vorq
