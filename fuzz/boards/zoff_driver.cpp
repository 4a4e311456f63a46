// ZOFF (game 17): the members of "ZOFF.sr" (program ROM, graphics ROM, EEPROM
// image, samples).
#include "zoff_program.h"
#include "brax_driver.h"

const BoardDriver boardDriver = braxDriver(17, ZoffPowerOn);
