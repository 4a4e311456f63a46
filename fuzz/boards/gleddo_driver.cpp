// GLEDDO (game 18): the members of "Gled.sr" (program ROM, alpha, play-field
// and motion-object ROMs, EEPROM image, samples).
#include "board_driver.h"
#include "brax_driver.h"
#include "gled_program.h"

namespace {
constexpr int kGleddo = 18;
bool reads(int game, const std::string& archive, const std::string&) { return braxReads(game, archive); }
void start(int game) { braxStart(game, GleddoPowerOn); }
}  // namespace

const BoardDriver boardDriver = {{kGleddo}, reads, start};
