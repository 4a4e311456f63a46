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
  // The byte comes from outside the program (a hand-off from the program that
  // started it, a saved settings block): one outside 1-3 is taken as the
  // nearest difficulty rather than refused, as a bad byte must not stop the
  // program, and no table entry outside the three is read.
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

// The window shows page p: the page the game selected, or page 0 (copied in
// from the CMOS image) while it has selected none.
bool windowShows(int p) { return cmosPage == p || (cmosPage < 0 && p == 0); }

// The live copy of CMOS page p: the window while it shows that page, else the bank.
uint8_t* livePage(int p) { return windowShows(p) ? cmosWindow() : cmosBankPage(p); }

bool checkLength(int len) {
  if (len == kHighScoreBlock) return true;
  std::fprintf(stderr, "CRUNDEL: high-score block of %d bytes refused (320 expected)\n", len);
  return false;
}

void storePage(int p, const uint8_t* half) {
  std::memcpy(cmosBankPage(p) + kTableOffset, half, kHalf);
  if (windowShows(p)) std::memcpy(cmosWindow() + kTableOffset, half, kHalf);
}

}  // namespace

// Today's table lives on page 0 and the all-time table on page 2, whichever
// page the game shows in the window at the moment; before the game selects a
// page, today's table is read from and written into the window as well.
// Reading today's table from the window, whatever page it shows, would hand
// out the adjustments and audits of page 1 as scores; writing it there would
// put scores over them, or over the all-time table while page 2 is shown
// (the window goes back to its bank page when the game selects another), and
// the bank copy of page 2 is stale while the window shows it. So each half
// goes to the live copy of its own page: the window while it shows that page,
// else the bank page.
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
        const uint32_t score = (half ? 100u : 25u) - uint32_t(e) * (half ? 5u : 2u);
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


}  // namespace crund
