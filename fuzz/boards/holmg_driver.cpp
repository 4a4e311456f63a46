// HOLMG (game 16): the members of "Holmg.sr" (program ROM of each ROM set,
// tile and alpha ROMs, EEPROM images, samples).
#include "holmg_program.h"
#include "brax_driver.h"

const BoardDriver boardDriver = braxDriver(16, HolmgPowerOn);
