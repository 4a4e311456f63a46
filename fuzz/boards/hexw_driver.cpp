// HEXW (game 21): the members of "Hexwin.sr" (program ROM, alpha, play-field
// and motion-object ROMs, EEPROM image, samples).
#include "board_driver.h"
#include "brax_driver.h"
#include "hexw_program.h"

namespace {
constexpr int kHexw = 21;
bool reads(int game, const std::string& archive, const std::string&) { return braxReads(game, archive); }
void start(int game) { braxStart(game, HexwPowerOn); }
}  // namespace

const BoardDriver boardDriver = {{kHexw}, reads, start};
