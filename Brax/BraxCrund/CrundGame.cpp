/*
 * Connects the CRUNDEL board to the framework. It holds the sample table for sound commands, the
 * settings object that forwards input, option and high-score calls to the crund functions, and the
 * global game objects. The game object's start, reset, frame and shutdown are defined here too.
 * InitInstance fixes the start order: board links, ROM loading and reset, core hooks, sound, the
 * CMOS image, then the first input word. Each frame runs the core through machine::ongo, and
 * CrundPlane copies the board's 400 x 256 frame into the front end's surface, clipped to fit.
 */
#include "CrundGame.h"

#include <algorithm>
#include <cstring>

#include "CrundBoard.h"
#include "CrundControls.h"
#include "Blit.h"
#include "FrameSurface.h"
#include "SimpleIO.h"
#include "tms34010.h"

// ---- sample player ----

// Every argument and priority is 0; action 19 plays music once, 3 a sample
// once. The first record of an id wins, so "02endt~1.wav" is never played.
const s_data SoundCrund::DATA[] = {
    {1, "01tune2.wav", 19, 0, 0},   {2, "02btune2.wav", 19, 0, 0},  {2, "02endt~1.wav", 19, 0, 0},
    {3, "03tune1.wav", 19, 0, 0},   {4, "04btune1.wav", 19, 0, 0},  {5, "05tune3.wav", 19, 0, 0},
    {6, "06tune1b.wav", 19, 0, 0},  {9, "09vicmsc.wav", 19, 0, 0},  {10, "0abtune3.wav", 19, 0, 0},
    {13, "0dbuymsc.wav", 19, 0, 0}, {14, "0etune4.wav", 19, 0, 0},  {15, "0fhimusc.wav", 19, 0, 0},
    {48, "30woo1.wav", 3, 0, 0},    {49, "31ugh2.wav", 3, 0, 0},    {50, "32mcsp.wav", 3, 0, 0},
    {51, "33ugh3.wav", 3, 0, 0},    {52, "34gogo.wav", 3, 0, 0},    {53, "35woo3.wav", 3, 0, 0},
    {54, "36woo2.wav", 3, 0, 0},    {55, "37ha2snd.wav", 3, 0, 0},  {56, "38ouch.wav", 3, 0, 0},
    {57, "39awwsnd.wav", 3, 0, 0},  {58, "3aeesnd.wav", 3, 0, 0},   {59, "3bonosnd.wav", 3, 0, 0},
    {60, "3chasnd.wav", 3, 0, 0},   {61, "3dwpwp~1.wav", 3, 0, 0},  {62, "3ewpssnd.wav", 3, 0, 0},
    {63, "3fnoway.wav", 3, 0, 0},   {80, "50bingo.wav", 3, 0, 0},   {81, "51mcspk2.wav", 3, 0, 0},
    {82, "52mcspk3.wav", 3, 0, 0},  {83, "53mcspk4.wav", 3, 0, 0},  {84, "54mcspk5.wav", 3, 0, 0},
    {85, "55mcspk6.wav", 3, 0, 0},  {86, "56mcspk7.wav", 3, 0, 0},  {87, "57mcspk8.wav", 3, 0, 0},
    {88, "58lego~1.wav", 3, 0, 0},  {89, "59mcspk9.wav", 3, 0, 0},  {90, "5amcsp~1.wav", 3, 0, 0},
    {128, "80scash.wav", 3, 0, 0},  {129, "81gift.wav", 3, 0, 0},   {130, "82gdth1.wav", 3, 0, 0},
    {131, "83door1.wav", 3, 0, 0},  {132, "84door2.wav", 3, 0, 0},  {133, "85fshot.wav", 3, 0, 0},
    {138, "8ahexp.wav", 3, 0, 0},   {139, "8bblds.wav", 19, 0, 0},  {145, "91icon.wav", 3, 0, 0},
    {146, "92icsnd.wav", 3, 0, 0},  {149, "95gdth2.wav", 3, 0, 0},  {154, "9ating.wav", 3, 0, 0},
    {156, "9chexp2.wav", 3, 0, 0},  {157, "9dglsexp.wav", 3, 0, 0}, {159, "9fmonin.wav", 3, 0, 0},
    {160, "A0mbang.wav", 3, 0, 0},  {162, "A2beep1.wav", 3, 0, 0},  {163, "A3bubl.wav", 3, 0, 0},
    {164, "A4beep3.wav", 3, 0, 0},  {166, "A6free~1.wav", 3, 0, 0}, {168, "A8lowsnd.wav", 3, 0, 0},
    {170, "Aagrnsnd.wav", 3, 0, 0}, {173, "Adflamo.wav", 3, 0, 0},  {174, "Aelazsnd.wav", 3, 0, 0},
    {175, "Afbeep2.wav", 3, 0, 0},  {176, "B0beep1.wav", 3, 0, 0},  {178, "B2bons1.wav", 19, 0, 0},
    {179, "B3bons2.wav", 3, 0, 0},  {181, "B5scrm.wav", 3, 0, 0},   {192, "C0exp3.wav", 3, 0, 0},
    {194, "C2exp1.wav", 3, 0, 0},   {195, "C3miss.wav", 3, 0, 0},   {196, "C4shot.wav", 3, 0, 0},
    {197, "C5rifl.wav", 3, 0, 0},   {201, "C9ugh.wav", 3, 0, 0},    {202, "Cacrowd1.wav", 3, 0, 0},
    {203, "Cbcrowd2.wav", 3, 0, 0}, {207, "Cfshksnd.wav", 3, 0, 0}, {255, "NOT_a_file", 0, 0, 0},
    {-1, nullptr, 0, 0, 0},
};

// ---- settings bridge ----

namespace {
// Null-terminated action-name lists for axes, buttons and POV hats, handed to GameProps.
const char* const Axes[] = {"[No Action]", "Move X", "Move Y", "Shoot Y", "Shoot X", nullptr};
const char* const Buttons[] = {"[No Action]", "Move Up",    "Move Down", "Move Left", "Move Right",
                               "Shoot Up",    "Shoot Down", "Shoot Left", "Shoot Right", "Start",
                               "Coin",        "Test",       "Credit",    "Freeze",    nullptr};
const char* const Povs[] = {"[No Action]", "Move", "Shoot", nullptr};

// Calls that touch board memory are made only once machine::byte_space is set; before that they do
// nothing or return 0.
bool boardBuilt() { return machine::byte_space != nullptr; }
}  // namespace

InputSettings::InputSettings() : GameProps(2, Axes, Buttons, Povs) {}
// FinalEval must run first so that the port receives this frame's word rather than the previous
// one.
void InputSettings::UpdateHW() {
  crund::FinalEval();
  AssignHW();
}
void InputSettings::ClearAction() { crund::ClearAction(); }
void InputSettings::AssignHW() {
  if (boardBuilt()) crund::AssignHW();
}
// Only the pad word is used; the two word pointers are ignored.
void InputSettings::PlayerBits(int p, unsigned bits, unsigned short*, unsigned short*) { crund::PlayerBits(p, bits); }
// Only lives and the first settings byte reach the board; the other arguments are ignored.
void InputSettings::SetDifficulty(unsigned char lives, unsigned, unsigned, unsigned char* settings, unsigned char) {
  if (boardBuilt()) crund::SetDifficulty(lives, settings);
}
int InputSettings::GetPlayState() { return boardBuilt() ? crund::GetPlayState() : 0; }
// Always returns 0, whether or not the board exists.
int InputSettings::ResetHighScores() {
  if (boardBuilt()) crund::ResetHighScores();
  return 0;
}
// A block whose length is not 320 is refused with a line on stderr, and the result is discarded.
void InputSettings::LoadHighScores(unsigned char* block, int len) {
  if (boardBuilt()) crund::LoadHighScores(block, len);
}
void InputSettings::ReadHighScores(unsigned char* block, int len) {
  if (boardBuilt()) crund::ReadHighScores(block, len);
}
// Clears the per-player words after the base setup, so the first input word built is empty.
void InputSettings::Init() {
  GameProps::Init();
  crund::ClearAction();
}

// ---- game objects ----

// Construction order: the sample player and the settings before the game
// object, which is destroyed first and still reaches them.
SoundCrund Soundit;
InputSettings Settings;
CGameCart theGameCart;
// Every call returns the same static object.
CGame* NewGameCart() { return &theGameCart; }

// Builds the palette lookup table that VBlankRender uses to turn board colour words into host
// pixels.
void CGame::ColorInit(int* shifts, int* widths) { CrundColorMap::InitializeMap(shifts, widths); }

namespace {
// Must run before crund::Init, whose ROM loading reads files through links.load. Sound ids go to
// Soundit.BaseAction and are matched against DATA, and a null vsync makes ScanlineBump skip its
// end-of-frame call.
void linkBoard() {
  crund::links.load = fload;
  crund::links.soundCommand = [](int id) { Soundit.BaseAction(id); };
  crund::links.vsync = nullptr;  // the framework's frame synchronisation has nothing to wait for
}
// After the core's power-on, which clears them.
void linkCore() {
  // ScanlineBump reads this at the end of each frame.
  machine::game.pauseReasons = [] { return int(CGame::m_Paused); };
  machine::game.pause = [](int reasons) { theGameCart.Pause(reasons); };
  machine::game.logicFault = [] { CGame::m_LogicActive = 0; };
}
}  // namespace

// Shutdown also runs when the object is destroyed.
CGameTMS::~CGameTMS() { ExitInstance(); }
void CGameTMS::SoundResume() { Soundit.Unpause(); }
void CGameTMS::SoundPause() { Soundit.Pause(); }

// The core, the sound and the base state are reset in that order before any fault pause is lifted.
void CGameTMS::Reset() {
  machine::Reset();
  Soundit.Reset();
  CGame::Reset();
  // The pause an unregistered opcode raised ends with the reset.
  if (m_Paused & kFaultPause) UnPause(kFaultPause);
}

// Only marks the surface as ready, since the board draws into its own frame buffer.
int CGameTMS::GameSurfInit() {
  initialised = 1;
  return 1;
}
int CGameTMS::GameSurfDeInit() {
  initialised = 0;
  return 1;
}

// linkCore comes after crund::Init because the power-on inside Init clears the core's hooks. A
// missing graphics image alone makes loaded 0 but leaves programRomLoaded true, so the board still
// runs with blank planes. LoadEE follows Init so the CMOS image goes into memory that Init has
// already built. UpdateHW then writes the empty input word, so both port words become 0xFFFF.
void CGameTMS::InitInstance() {
  linkBoard();
  const int loaded = crund::Init();
  linkCore();
  if (!loaded && !crund::programRomLoaded)
    SetMissingBoard("the program ROM \"fixedcpu.KLD\" cannot be read; the board does not run");
  Soundit.Init();
  crund::LoadEE();
  GameInit();
  Settings.Init();
  Settings.UpdateHW();
}

// Sound and game planes are released before the CMOS is saved and the base shutdown runs.
void CGameTMS::ExitInstance() {
  Soundit.DeInit();
  GameDeInit();
  crund::SaveEE();
  CGame::ExitInstance();
}

int CGameTMS::fps_thinking() {
  // Returns 1 until timeMark is at least 1001 past the last mark. For example, with a lastMark of
  // 5000, a timeMark of 6000 gives 1, while 6001 gives 0 and becomes the new mark.
  if (timeMark - lastMark < 1001) return 1;
  lastMark = timeMark;
  return 0;
}

int CGameTMS::SelfTest() { return machine::selftest(); }
void CGameTMS::SelfTest(int) { machine::selftest(true); }
// The core's scanline handler renders the frame in 16-line bands while this runs.
void CGameTMS::RunFrame() { machine::ongo(); }

CGameCart::~CGameCart() { GameDeInit(); }

void CGameCart::GameInit() {
  // This program runs every frame: no frame skipping.
  if (!planes[PlayField]) planes[PlayField] = new CrundPlane;
}

int CrundPlane::Render() {
  if (!gVideo) return 0;
  // Clips the frame to the surface from the origin. For example, a 320-wide surface with originX 0
  // copies 320 columns, and an origin past the edge gives 0, which returns without drawing.
  const int w = std::min(crund::kFrameWidth, int(gWidth) - originX);
  const int h = std::min(crund::kFrameHeight, int(gHeight) - originY);
  if (w <= 0 || h <= 0) return 0;
  // The surface width and the frame's 400 are passed as the destination and source row strides.
  memblit2(gVideo + size_t(originY) * gWidth + originX, gWidth, &crund::frame[0][0], crund::kFrameWidth, w, h);
  return 1;
}
