// TIVVERY (game 20): the members of "Tivvery.sr" (program ROM, sprite ROM,
// EEPROM image, samples).
#include "tivvery_program.h"
#include "brax_driver.h"

const BoardDriver boardDriver = braxDriver(20, TivveryPowerOn);
