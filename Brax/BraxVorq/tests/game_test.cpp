// VORQS's game objects on the framework, started from an archive of our own
// test program: the first start loads the ROM images through the board's
// loader, GameDeInit gives the graphics stores back and the next start makes
// them again, the cheats and the page check before each drawing, the players
// in play, and the sample player's own actions.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CSound.h"
#include "DFSound.h"
#include "KeptStore.h"
#include "SoundVorq.h"
#include "VorqBoard.h"
#include "VorqGame.h"
#include "VorqTestProgram.h"
#include "archive_writer.h"
#include "board_program.h"
#include "disc_builder.h"
#include "sound_fixtures.h"
#include "t11.h"

namespace vorq {
namespace gametest {

class VorqGame : public ::testing::Test {
protected:
  void SetUp() override { start(true); }
  void TearDown() override {
    gVideo = nullptr;
    soundtest::powerOffSound();
  }
  // `changed`: a member whose bytes are all changed. The paged ROM's banks,
  // which the test program leaves alone, carry a pattern that differs from
  // byte to byte and from bank to bank.
  void start(bool withProgram, const std::string& changed = "") {
    testsupport::ArchiveWriter archive;
    written.clear();
    for (const vorqtest::ArchiveMember& m : vorqtest::vorqTestArchive()) {
      if (!withProgram && m.name == "fixedcpu.Vorq") continue;
      std::vector<uint8_t> bytes = m.bytes;
      if (m.name == "pagedmmu.Vorq")
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 11 + (i >> 8) + (i >> 13) * 37);
      if (m.name == changed)
        for (uint8_t& b : bytes) b ^= 0x5A;
      archive.add(m.name, bytes, m.channels, m.rate, m.bits);
      written[m.name] = bytes;
    }
    actAsBoardProgram(15);
    soundtest::powerOnSound(disc, archive);
    VorqPowerOn();
    testing::internal::CaptureStdout();
    theGameCart.InitInstance();
    output = testing::internal::GetCapturedStdout();
    surface.assign(size_t(kScreenWidth) * kScreenHeight, 0);
    gVideo = reinterpret_cast<uint16_t*>(surface.data());
    gWidth = kScreenWidth;
    gHeight = kScreenHeight;
    gPixSize = 1;
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) theGameCart.RunFrame();
  }
  // The three layers (play field; priority and motion objects; alphanumerics)
  // one after the other.
  std::vector<uint8_t> picture() {
    std::vector<uint8_t> layers;
    for (int mask : {1, 2, 4}) {
      std::fill(surface.begin(), surface.end(), uint8_t(0));
      theGameCart.UpdateDibs(mask);
      layers.insert(layers.end(), surface.begin(), surface.end());
    }
    return layers;
  }
  // The three graphics stores, whole.
  static std::vector<uint8_t> stores() {
    std::vector<uint8_t> all(theGameCart.alphaTiles[0].pixel,
                             theGameCart.alphaTiles[0].pixel + sizeof(wintile8) * kAlphaTiles);
    all.insert(all.end(), theGameCart.playfieldTiles[0].pixel,
               theGameCart.playfieldTiles[0].pixel + sizeof(wintile8) * kPlayfieldTiles);
    all.insert(all.end(), theGameCart.motionStore.get(), theGameCart.motionStore.get() + kMotionStoreBytes);
    return all;
  }
  static bool playing(int id) {
    uint32_t s = 0;
    const CSound* sound = Sound65::Sound(id);
    if (sound && sound->Buffer()) sound->Buffer()->GetStatus(&s);
    return s != 0;
  }
  testsupport::TempDisc disc;
  std::map<std::string, std::vector<uint8_t>> written;  // the archive's members as written
  std::vector<uint8_t> surface;
  std::string output;
};

// The first start reads the program ROM and the paged ROM from the disc's
// archive into the board's memory, every byte as the member holds it (the
// banks past the paged ROM stay zero), and the board runs from its reset
// vector.
TEST_F(VorqGame, FirstStartLoadsBothRomImagesThroughTheBoardsLoader) {
  ASSERT_EQ(theGameCart.MissingBoard(), nullptr) << output;
  const std::vector<uint8_t>& program = written.at("fixedcpu.Vorq");
  ASSERT_EQ(program.size(), size_t(kProgramBytes));
  EXPECT_TRUE(std::vector<uint8_t>(prog_space, prog_space + kProgramBytes) == program);
  std::vector<uint8_t> banks = written.at("pagedmmu.Vorq");
  ASSERT_EQ(banks.size(), size_t(kPagedRomFileBytes));
  banks.resize(kPageSpaceBytes, 0);
  EXPECT_TRUE(std::vector<uint8_t>(page_space, page_space + kPageSpaceBytes) == banks);
  EXPECT_EQ(machine::r[7], 0x8000);
  EXPECT_NE(theGameCart.planes[CGame::PlayField], nullptr);
}

// GameDeInit removes the planes and gives the three graphics stores back to
// the shared store pool: the next store taken of each size is that store. A
// start after it makes the stores again whatever the pool hands it (here the
// same stores, written over), gives its work buffer back once they are
// decoded, and draws as before.
TEST_F(VorqGame, GameDeInitGivesTheStoresBackAndTheNextStartDrawsAsBefore) {
  frames(20);  // the bricks, the ball and the texts are up
  const std::vector<uint8_t> before = picture(), decoded = stores();
  for (int layer = 0; layer < 3; ++layer) {
    const auto first = before.begin() + ptrdiff_t(layer) * ptrdiff_t(surface.size());
    ASSERT_TRUE(std::any_of(first, first + ptrdiff_t(surface.size()), [](uint8_t p) { return p != 0; })) << layer;
  }
  struct Store {
    const void* at;
    size_t bytes;
  } const given[] = {{theGameCart.alphaTiles.get(), sizeof(wintile8) * kAlphaTiles},
                     {theGameCart.playfieldTiles.get(), sizeof(wintile8) * kPlayfieldTiles},
                     {theGameCart.motionStore.get(), size_t(kMotionStoreBytes)}};
  theGameCart.GameDeInit();
  EXPECT_EQ(theGameCart.alphaTiles, nullptr);
  EXPECT_EQ(theGameCart.playfieldTiles, nullptr);
  EXPECT_EQ(theGameCart.motionStore, nullptr);
  EXPECT_EQ(theGameCart.priority, nullptr);
  for (int plane = 0; plane < 4; ++plane) EXPECT_EQ(theGameCart.planes[plane], nullptr) << plane;
  for (const Store& s : given) {
    const KeptStore<uint8_t> taken = MakeStore<uint8_t>(s.bytes);
    EXPECT_EQ(static_cast<const void*>(taken.get()), s.at) << s.bytes;
    std::memset(taken.get(), 0xA5, s.bytes);
  }
  const void* const work = MakeStore<uint8_t>(kMotionRomBytes).get();  // a store of the work buffer's size, given back
  theGameCart.GameInit();
  EXPECT_TRUE(stores() == decoded);
  EXPECT_EQ(static_cast<const void*>(MakeStore<uint8_t>(kMotionRomBytes).get()), work)
      << "the work buffer is given back";
  EXPECT_TRUE(picture() == before);
}

// Every start decodes the graphics members into the same stores, whatever
// start came before it; the motion store past the decoded tiles stays clear.
TEST_F(VorqGame, AStartAfterOneWithChangedImagesDecodesAsTheFirst) {
  const std::vector<uint8_t> first = stores();
  for (const char* member : {"anrom.Vorq", "pfrom.Vorq", "mobrom.Vorq"}) {
    SCOPED_TRACE(member);
    soundtest::powerOffSound();
    start(true, member);
    EXPECT_TRUE(stores() != first);
    soundtest::powerOffSound();
    start(true);
    EXPECT_TRUE(stores() == first);
  }
}

TEST_F(VorqGame, WithoutItsProgramRomTheBoardDoesNotRun) {
  soundtest::powerOffSound();
  start(false);
  ASSERT_NE(theGameCart.MissingBoard(), nullptr);
  EXPECT_NE(std::string(theGameCart.MissingBoard()).find("fixedcpu.Vorq"), std::string::npos);
  EXPECT_FALSE(programRomLoaded);
  EXPECT_EQ(theGameCart.planes[CGame::PlayField], nullptr);
  EXPECT_EQ(Settings.GetPlayState(), 0);
}

// Cheats 9, 10 and 11 rewrite their RAM word before every drawing while on;
// cheat 12 stores its word once.
TEST_F(VorqGame, CheatsRewriteTheirWordsBeforeEveryDrawing) {
  struct Case {
    int cheat;
    uint16_t address, value;
  } const cases[] = {{9, 0x0F1C, 30}, {10, 0x0254, 100}, {11, 0x0F20, 80}};
  const uint16_t words[] = {0x0F1C, 0x0254, 0x0F20, 0x0F34};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cheat);
    for (uint16_t a : words) setRamWord(a, 7);
    theGameCart.Cheat(c.cheat);
    theGameCart.UpdateDibs(1);
    for (uint16_t a : words) EXPECT_EQ(ramWord(a), a == c.address ? c.value : 7) << std::hex << a;
    setRamWord(c.address, 7);
    theGameCart.UpdateDibs(1);
    EXPECT_EQ(ramWord(c.address), c.value);
    theGameCart.Cheat(c.cheat);  // off again
    setRamWord(c.address, 7);
    theGameCart.UpdateDibs(1);
    EXPECT_EQ(ramWord(c.address), 7);
  }
  theGameCart.Cheat(12);
  EXPECT_EQ(ramWord(0x0F34), 0x1400);
  setRamWord(0x0F34, 7);
  theGameCart.UpdateDibs(1);
  EXPECT_EQ(ramWord(0x0F34), 7);
  theGameCart.Cheat(8);
  theGameCart.Cheat(9);
  theGameCart.ResetCheats();
  theGameCart.UpdateDibs(1);
  for (uint16_t a : words) EXPECT_EQ(ramWord(a), 7) << std::hex << a;
}

// A change of the latched playfield pages redraws every visible cell of the
// tile plane and of the priority map, though no cell word changed; the next
// drawing with the same pages redraws nothing.
TEST_F(VorqGame, NewPlayfieldPagesRedrawTheTilesAndThePriorityMap) {
  wintile8* tiles = theGameCart.playfieldTiles.get();
  tiles[5].pixel[0] = 1;
  tiles[0x405].pixel[0] = 10;  // bit 3: marks the priority map
  Playfield_RAM[0] = 0x05;
  Playfield_RAM[1] = 0x40;  // tile 5 of page 0, priority class 1
  auto* field = static_cast<VorqTilePlane*>(theGameCart.planes[CGame::PlayField]);
  theGameCart.UpdateDibs(1 | 2);
  EXPECT_EQ(field->store()[0], 32 | 1);
  EXPECT_EQ(theGameCart.priority->at(0, 0), 0);
  setRamWord(kHScroll, 1);  // page 0 becomes 0x400 at the frame's latch
  RePage();
  theGameCart.UpdateDibs(1 | 2);
  EXPECT_EQ(field->store()[0], 32 | 10);
  EXPECT_EQ(theGameCart.priority->at(0, 0), 2);
  tiles[0x405].pixel[0] = 11;
  theGameCart.UpdateDibs(1 | 2);
  EXPECT_EQ(field->store()[0], 32 | 10);
}

TEST_F(VorqGame, PlayersInPlayComeFromTheGamesRam) {
  struct Case {
    uint8_t mode, players;
    int want;
  } const cases[] = {{0, 0, 1}, {0, 1, 2}, {3, 0x15, 1 << 21}, {4, 1, 0}, {5, 31, int(1u << 31)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << int(c.players));
    ram_space[0x018F] = c.mode;
    ram_space[0x01F5] = c.players;
    EXPECT_EQ(Settings.GetPlayState(), c.want);
  }
}

// The sample player loads the samples of action 29 when it starts.
TEST_F(VorqGame, SamplesOfAction29AreLoadedAtTheStart) {
  for (int id : {107, 111, 113, 117}) EXPECT_TRUE(Sound65::Sound(id)->IsPlayable()) << id;
  EXPECT_FALSE(Sound65::Sound(58)->IsPlayable());  // a tune (action 19) streams when played
}

// Action 50 fades the bail sound 219; action 51 silences the rolling sound,
// plays one of the second bail sounds 222-225 and stops skating.
TEST_F(VorqGame, BailActionsFadeAndReplaceTheRollingSound) {
  Soundit.BaseAction(84);  // action 49: the first bail sound
  ASSERT_TRUE(playing(219));
  Soundit.BaseAction(85);  // action 50
  bool fading = false;
  for (int i = 0; i < Sound65::kFades; ++i) fading |= Soundit.FadeSlot(i).sound == Sound65::Sound(219);
  EXPECT_TRUE(fading);
  Soundit.BaseAction(70);  // action 38: skating at speed 0
  ASSERT_TRUE(playing(185));
  Soundit.BaseAction(86);  // action 51
  EXPECT_FALSE(playing(185));
  EXPECT_EQ(Soundit.skate.skating, 0);
  int bails = 0;
  for (int id = 222; id <= 225; ++id) bails += playing(id);
  EXPECT_EQ(bails, 1);
}

}  // namespace gametest
}  // namespace vorq
