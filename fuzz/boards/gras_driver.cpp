// GRAS (game 25): the members of "Gras.sr" (program ROM, tile and alpha
// ROMs, EEPROM image, samples).
#include "board_driver.h"
#include "brax_driver.h"
#include "gras_program.h"

namespace {
constexpr int kGras = 25;
bool reads(int game, const std::string& archive, const std::string&) { return braxReads(game, archive); }
void start(int game) { braxStart(game, GrasPowerOn); }
}  // namespace

const BoardDriver boardDriver = {{kGras}, reads, start};
