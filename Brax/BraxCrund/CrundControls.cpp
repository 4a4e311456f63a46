#include "CrundControls.h"

#include <cstdio>
#include <cstring>

#include "Audit.h"
#include "CrundBoard.h"
#include "tms34010.h"

namespace crund {

Inputs inputs;

void PlayerBits(int p, uint32_t bits) {
  p &= 1;
  inputs.direction[p] = inputs.start[p] = inputs.coin[p] = 0;
  if (bits & 0x10) inputs.start[p] = 1;
  if (bits & 0x40000) inputs.coin[p] = 1;
  // Left stick 0x400-0x2000 = move bits 0-3, right stick 0x4000-0x20000 = shoot bits 4-7.
  inputs.direction[p] = ((bits >> 10) & 0xFF) << (8 * p);
}

void ClearAction() {
  for (int p = 0; p < 2; ++p) inputs.direction[p] = inputs.start[p] = inputs.coin[p] = 0;
}

void FinalEval() {
  inputs.inputWord = ((inputs.direction[0] | inputs.direction[1]) & ~0x270000u) | inputs.coin[0] << 16 |
                     inputs.coin[1] << 17 | inputs.start[0] << 18 | inputs.start[1] << 21;
}

void AssignHW() {
  machine::poke16(kInputPort, uint16_t(~inputs.inputWord));
  machine::poke16(kInputPort + 16, uint16_t(~inputs.inputWord >> 16));
}

void SetDifficulty(uint8_t lives, const uint8_t* settings) {
  static constexpr uint32_t out_table[3] = {1, 3, 10};
  int difficulty = settings ? settings[0] : 1;
  // A saved byte outside 1-3 is taken as the nearest difficulty.
  if (difficulty < 1) difficulty = 1;
  if (difficulty > 3) difficulty = 3;
  PUT_ADJ(13, out_table[difficulty - 1]);
  PUT_ADJ(15, lives & 0xFFu);
  F_ADC_S();
}

int GetPlayState() {
  if (machine::peek16(0x10865A0) >= 48) return 0;
  int mask = 0;
  for (int p = 0; p < 2; ++p)
    if (machine::peek16(0x1086360 + 448u * uint32_t(p)) != 0) mask |= 1 << p;
  return mask;
}

namespace {

constexpr int kTableOffset = 16;   // host byte of entry 1
constexpr int kHalf = kHighScoreBlock / 2;

// The live copy of CMOS page p: the window while it shows that page, else the bank.
uint8_t* livePage(int p) { return cmosPage == p ? cmosWindow() : cmosBankPage(p); }

bool checkLength(int len) {
  if (len == kHighScoreBlock) return true;
  std::fprintf(stderr, "CRUNDEL: high-score block of %d bytes refused (320 expected)\n", len);
  return false;
}

void storePage(int p, const uint8_t* half) {
  std::memcpy(cmosBankPage(p) + kTableOffset, half, kHalf);
  if (cmosPage == p) std::memcpy(cmosWindow() + kTableOffset, half, kHalf);
}

}  // namespace

// Today's table lives on page 0 and the all-time table on page 2, whichever
// page the game shows in the window at the moment.
int ReadHighScores(uint8_t* block, int len) {
  if (!block || !checkLength(len)) return 0;
  std::memcpy(block, livePage(0) + kTableOffset, kHalf);
  std::memcpy(block + kHalf, livePage(2) + kTableOffset, kHalf);
  return 1;
}

int LoadHighScores(const uint8_t* block, int len) {
  if (!block || !checkLength(len)) return 0;
  storePage(0, block);
  storePage(2, block + kHalf);
  return 1;
}

void ResetHighScores() { LoadHighScores(defaultHS, kHighScoreBlock); }

namespace {
// Entries 1-10 of a table: scores falling from `top` in equal steps, the
// initials "TAK", check byte; odd host bytes 0xCD.
struct DefaultBlock {
  uint8_t bytes[kHighScoreBlock];
  constexpr DefaultBlock() : bytes() {
    for (int half = 0; half < 2; ++half)
      for (int e = 0; e < 10; ++e) {
        const uint32_t score = (half ? 200000u : 50000u) - uint32_t(e) * (half ? 15000u : 4000u);
        const uint8_t cmos[7] = {uint8_t(score >> 24), uint8_t(score >> 16), uint8_t(score >> 8), uint8_t(score),
                                 'T', 'A', 'K'};
        uint32_t sum = 0;
        uint8_t* entry = bytes + half * kHalf + e * 16;
        for (int k = 0; k < 7; ++k) {
          entry[2 * k] = cmos[k];
          sum += cmos[k];
        }
        entry[14] = uint8_t(~sum);
        for (int k = 0; k < 8; ++k) entry[2 * k + 1] = 0xCD;
      }
  }
};
constexpr DefaultBlock kDefaults;
}  // namespace

const uint8_t (&defaultHS)[kHighScoreBlock] = kDefaults.bytes;

const SoundRow kSoundTable[] = {
    {1, "01tune2.wav", 19},   {2, "02btune2.wav", 19},  {2, "02endt~1.wav", 19}, {3, "03tune1.wav", 19},
    {4, "04btune1.wav", 19},  {5, "05tune3.wav", 19},   {6, "06tune1b.wav", 19}, {9, "09vicmsc.wav", 19},
    {10, "0abtune3.wav", 19}, {13, "0dbuymsc.wav", 19}, {14, "0etune4.wav", 19}, {15, "0fhimusc.wav", 19},
    {48, "30woo1.wav", 3},    {49, "31ugh2.wav", 3},    {50, "32mcsp.wav", 3},   {51, "33ugh3.wav", 3},
    {52, "34gogo.wav", 3},    {53, "35woo3.wav", 3},    {54, "36woo2.wav", 3},   {55, "37ha2snd.wav", 3},
    {56, "38ouch.wav", 3},    {57, "39awwsnd.wav", 3},  {58, "3aeesnd.wav", 3},  {59, "3bonosnd.wav", 3},
    {60, "3chasnd.wav", 3},   {61, "3dwpwp~1.wav", 3},  {62, "3ewpssnd.wav", 3}, {63, "3fnoway.wav", 3},
    {80, "50bingo.wav", 3},   {81, "51mcspk2.wav", 3},  {82, "52mcspk3.wav", 3}, {83, "53mcspk4.wav", 3},
    {84, "54mcspk5.wav", 3},  {85, "55mcspk6.wav", 3},  {86, "56mcspk7.wav", 3}, {87, "57mcspk8.wav", 3},
    {88, "58lego~1.wav", 3},  {89, "59mcspk9.wav", 3},  {90, "5amcsp~1.wav", 3}, {128, "80scash.wav", 3},
    {129, "81gift.wav", 3},   {130, "82gdth1.wav", 3},  {131, "83door1.wav", 3}, {132, "84door2.wav", 3},
    {133, "85fshot.wav", 3},  {138, "8ahexp.wav", 3},   {139, "8bblds.wav", 19}, {145, "91icon.wav", 3},
    {146, "92icsnd.wav", 3},  {149, "95gdth2.wav", 3},  {154, "9ating.wav", 3},  {156, "9chexp2.wav", 3},
    {157, "9dglsexp.wav", 3}, {159, "9fmonin.wav", 3},  {160, "A0mbang.wav", 3}, {162, "A2beep1.wav", 3},
    {163, "A3bubl.wav", 3},   {164, "A4beep3.wav", 3},  {166, "A6free~1.wav", 3}, {168, "A8lowsnd.wav", 3},
    {170, "Aagrnsnd.wav", 3}, {173, "Adflamo.wav", 3},  {174, "Aelazsnd.wav", 3}, {175, "Afbeep2.wav", 3},
    {176, "B0beep1.wav", 3},  {178, "B2bons1.wav", 19}, {179, "B3bons2.wav", 3}, {181, "B5scrm.wav", 3},
    {192, "C0exp3.wav", 3},   {194, "C2exp1.wav", 3},   {195, "C3miss.wav", 3},  {196, "C4shot.wav", 3},
    {197, "C5rifl.wav", 3},   {201, "C9ugh.wav", 3},    {202, "Cacrowd1.wav", 3}, {203, "Cbcrowd2.wav", 3},
    {207, "Cfshksnd.wav", 3}, {255, "NOT_a_file", 0},
};
const int kSoundTableRows = int(sizeof kSoundTable / sizeof kSoundTable[0]);

}  // namespace crund
