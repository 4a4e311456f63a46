// WUDDLE (game 24): the members of "Wudd.sr" (program ROM, graphics ROMs,
// EEPROM image, samples).
#include "board_driver.h"
#include "brax_driver.h"
#include "wudd_program.h"

namespace {
constexpr int kWuddle = 24;
bool reads(int game, const std::string& archive, const std::string&) { return braxReads(game, archive); }
void start(int game) { braxStart(game, WuddlePowerOn); }
}  // namespace

const BoardDriver boardDriver = {{kWuddle}, reads, start};
