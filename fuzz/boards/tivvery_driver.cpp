// TIVVERY (game 20): the members of "Tivvery.sr" (program ROM, sprite ROM,
// EEPROM image, samples).
#include "board_driver.h"
#include "brax_driver.h"
#include "tivvery_program.h"

namespace {
constexpr int kTivvery = 20;
bool reads(int game, const std::string& archive, const std::string&) { return braxReads(game, archive); }
void start(int game) { braxStart(game, TivveryPowerOn); }
}  // namespace

const BoardDriver boardDriver = {{kTivvery}, reads, start};
