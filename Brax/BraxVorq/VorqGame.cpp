#include "VorqGame.h"

#include <cstring>

#include "CSound.h"
#include "HS_Tables.h"
#include "SimpleIO.h"
#include "SoundVorq.h"
#include "VorqBoard.h"
#include "VorqControls.h"
#include "glue.h"
#include "mac65_Vorq.h"
#include "t11.h"

// ---- settings bridge ----

namespace vorq {

namespace {
const char* const Axes[] = {"[No Action]", "Spin Left/Right (Joystick)", "Directional:X", "Directional:Y",
                            "Spin Left/Right (Gamepad)", nullptr};
const char* const Buttons[] = {"[No Action]", "Kick (Start 1 player)", "Jump (Start 2 player)", "Insert Coin",
                               "Pause Game", nullptr};
const char* const Povs[] = {"[No Action]", "Turn", nullptr};

constexpr uint16_t kPlayModeByte = 0x018F;
constexpr uint16_t kPlayersByte = 0x01F5;

bool paused() { return CGame::m_Paused != 0; }
}  // namespace

InputSettings::InputSettings() : GameProps(1, Axes, Buttons, Povs) { SetHSTParams(2, 15); }
void InputSettings::UpdateHW() { vorq::UpdateHW(paused()); }
void InputSettings::ClearAction() { vorq::ClearAction(); }
void InputSettings::AssignHW() { vorq::AssignHW(paused()); }
// No stored tables: the defaults.
void InputSettings::Load() { DefaultHighScores(-1); }
void InputSettings::PlayerBits(int, unsigned bits, unsigned short* x, unsigned short* y) {
  vorq::PlayerBits(bits, x, y);
}
void InputSettings::SetDifficulty(unsigned char lives, unsigned bonus, unsigned vivud2, unsigned char* settings,
                                  unsigned char letters) {
  vorq::SetDifficulty(lives, int(bonus), int(vivud2), settings, letters);
}
int InputSettings::GetPlayState() {
  // A board that does not run has no player in play.
  if (theGameCart.MissingBoard() || ram_space[kPlayModeByte] == 4) return 0;
  return int(1u << (ram_space[kPlayersByte] & 31));
}
int InputSettings::ResetHighScores() { return ResetScores(-1); }
void InputSettings::LoadHighScores(unsigned char* block, int len) { vorq::LoadHighScores(block, len); }
void InputSettings::ReadHighScores(unsigned char* block, int len) { vorq::ReadHighScores(block, len); }
void InputSettings::DefaultHighScores(int table) { ResetScores(table); }
int InputSettings::GetDefaultOptions() { return kDefaultOptions; }

// ---- game objects ----

// The processor is in its power-on state before the game object exists: the
// opcode table with the game hooks, then a reset.
namespace {
const bool processorBuilt = [] {
  machine::prepops();
  installHooks();
  machine::Reset();
  return true;
}();
}  // namespace

// Construction order: the sample player and the settings before the game
// object, which is destroyed first and still reaches them.
SoundVorq Soundit;
InputSettings Settings;
CGameCart theGameCart;

namespace {

bool tuneStreaming() {
  const CSound* music = Soundit.Music();
  if (!music) return false;
  for (int id = 58; id <= 65; ++id)
    if (music == Sound65::Sound(id)) return const_cast<CSound*>(music)->IsGoing();
  return false;
}

}  // namespace

void LinkBoard() {
  links.load = fload;
  links.loadRom = BraxLoadRom;
  links.vsync = nullptr;  // the framework's frame pacing has nothing to wait for
  links.soundUpdate = [] { Soundit.Update(); };
  links.soundWrite = [](uint8_t b) { m65.write(b); };
  links.soundRead = [] { return m65.read(); };
  links.soundReset = [](uint8_t b) { m65.reset(b); };
  m65.links.action = [](int id) { Soundit.BaseAction(id); };
  m65.links.tuneStreaming = tuneStreaming;
}

CGameT11::~CGameT11() { ExitInstance(); }
void CGameT11::SoundResume() { Soundit.Unpause(); }
void CGameT11::SoundPause() { Soundit.Pause(); }

void CGameT11::Reset() {
  machine::Reset();
  Soundit.Reset();
  CGame::Reset();
  // The pause an unregistered opcode raised ends with the reset.
  if (m_Paused & kFaultPause) UnPause(kFaultPause);
}

int CGameT11::GameSurfInit() {
  initialised = 1;
  return 1;
}
int CGameT11::GameSurfDeInit() {
  initialised = 0;
  return 1;
}

void CGameT11::InitInstance() {
  LinkBoard();
  Settings.Load();
  Settings.Init();
  // Without its archive or its program ROM (one line already said so) the
  // board does not run: nothing more is loaded.
  if (MissingBoard()) return;
  LoadRomFiles();
  if (!programRomLoaded) return;
  GameInit();
  Settings.UpdateHW();
  machine::Reset();
  m65.credits = 0;
  Soundit.Init();
}

void CGameT11::ExitInstance() {
  GameDeInit();
  Soundit.DeInit();
  CGame::ExitInstance();
}

int CGameT11::SelfTest() { return selftest(); }
void CGameT11::SelfTest(int on) { selftest(on); }
void CGameT11::RunFrame() { machine::ongo(); }

CGameCart::~CGameCart() { GameDeInit(); }

void CGameCart::GameInit() {
  ReleasePlanes();
  priority = nullptr;
  // The stores come from the shared store pool, which holds those the last
  // GameDeInit gave back: the next start takes the same memory back rather
  // than new pages, but what it holds is not relied on. A start writes the
  // tile stores whole and the motion store's decoded tiles; its tail past
  // them, which nothing writes, is cleared.
  if (!alphaTiles) alphaTiles = MakeStore<wintile8>(kAlphaTiles);
  if (!playfieldTiles) playfieldTiles = MakeStore<wintile8>(kPlayfieldTiles);
  if (!motionStore) {
    motionStore = MakeStore<uint8_t>(kMotionStoreBytes);
    std::memset(motionStore.get() + kMotionDecodedBytes, 0, kMotionStoreBytes - kMotionDecodedBytes);
  }
  // The work buffer: a graphics member as read (the motion ROM is the largest).
  KeptStore<uint8_t> romBuffer = MakeStore<uint8_t>(kMotionRomBytes);
  auto load = loadMember ? loadMember : fload;
  uint8_t* const rom = romBuffer.get();
  // A member shorter than asked for leaves the rest zero; a decoder reads
  // no more than was asked for.
  const auto read = [&](const char* name, int bytes) {
    std::memset(rom, 0, size_t(bytes));
    load(name, rom, bytes, 1);
  };
  read("anrom.Vorq", kAlphaRomBytes);
  alphaGraphics.Decode(rom, kAlphaRomBytes, alphaTiles[0].pixel, sizeof(wintile8) * kAlphaTiles,
                       [&] { DeKelpBan(alphaTiles[0].pixel, rom, kAlphaTiles); });
  read("pfrom.Vorq", kPlayfieldRomBytes);
  playfieldGraphics.Decode(rom, kPlayfieldRomBytes, playfieldTiles[0].pixel, sizeof(wintile8) * kPlayfieldTiles, [&] {
    DeKelpB(playfieldTiles[0].pixel, rom, rom + kPlayfieldRomBytes / 2, kPlayfieldTiles);
  });
  read("mobrom.Vorq", kMotionRomBytes);
  motionGraphics.Decode(rom, kMotionRomBytes, motionStore.get(), kMotionDecodedBytes,
                        [&] { decodeMotionRuns(motionStore.get(), rom); });
  romBuffer.reset();  // decoded: back to the pool
  const PlaneSources sources{Playfield_RAM, Alphanumeric_RAM, memzone, &HSCREG, &VSCREG, &PPAGE0, &PPAGE1};

  auto* field = new VorqTilePlane;
  field->src = sources;
  field->tiles = playfieldTiles.get();
  field->palette = std::make_unique<PlayfieldPalette>(ram_space + 0x1100, colours);
  planes[PlayField] = field;

  auto* alpha = new VorqAlphaPlane;
  alpha->src = sources;
  alpha->tiles = alphaTiles.get();
  alpha->palette = std::make_unique<AlphaPalette>(ram_space + 0x1080, colours);
  planes[Alpha] = alpha;

  priority = new VorqPriorityPlane;
  priority->src = sources;
  priority->tiles = playfieldTiles.get();
  planes[Extra] = priority;

  auto* sprites = new VorqSpritePlane;
  sprites->src = sources;
  sprites->store = motionStore.get();
  sprites->storeTiles = kMotionStoreBytes / 256;
  sprites->priority = priority;
  sprites->palette = std::make_unique<MotionPalette>(ram_space + 0x1000, colours);
  planes[Sprites] = sprites;
}

void CGameCart::GameDeInit() {
  ReleasePlanes();
  priority = nullptr;
  // The planes that drew from the stores are gone: the stores go back to the pool.
  alphaTiles.reset();
  playfieldTiles.reset();
  motionStore.reset();
}

void CGameCart::Cheat(int n) {
  switch (n) {
    case 9: cheat_9 ^= 1; break;
    case 10: cheat_10 ^= 1; break;
    case 11: cheat_11 ^= 1; break;
    case 12: machine::bus_writew(0x0F34, 0x1400); break;
    default: break;
  }
}

void CGameCart::ResetCheats() { cheat_9 = cheat_10 = cheat_11 = 0; }

void CGameCart::ForgetCheck() {
  if (cheat_9) machine::bus_writew(0x0F1C, 30);
  if (cheat_10) machine::bus_writew(0x0254, 100);
  if (cheat_11) machine::bus_writew(0x0F20, 80);
  if (PPAGE0 != seenPage0 || PPAGE1 != seenPage1) {
    if (planes[PlayField]) planes[PlayField]->Forget();
    if (priority) priority->Forget();
    seenPage0 = PPAGE0;
    seenPage1 = PPAGE1;
  }
}

void VorqPowerOn() {
  theGameCart.GameDeInit();
  theGameCart.SetMissingBoard(nullptr);
  theGameCart.ResetCheats();
  theGameCart.seenPage0 = theGameCart.seenPage1 = 0;
  CGame::ResetToPowerOn();
  theGame = &theGameCart;
  theSettings = &Settings;
  theSound = &Soundit;
  Settings.PowerOnRecords();
  powerOn();
  hsPowerOn();
  SetHSTParams(2, 15);
  m65.powerOn();
  controlsPowerOn();
}

}  // namespace vorq

void CGame::ColorInit(int*, int*) { vorq::KelpBColorMap::InitializeMap(); }
