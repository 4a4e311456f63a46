// VORQS (game 15): the members of "Vorq.sr" (the T-11 program ROM and its
// paged ROM, alpha, play-field and motion-object ROMs, samples).
#include "VorqGame.h"
#include "brax_driver.h"

const BoardDriver boardDriver = braxDriver(15, vorq::VorqPowerOn);
