// CRUNDEL (game 22): the members of "Crund.sr" (program ROM, graphics ROM,
// samples).
#include "FrameSurface.h"
#include "Game.h"
#include "brax_driver.h"
#include "CrundGame.h"

namespace {
// The board itself (core, memory, board fields) is powered on by the game's
// start, which loads the ROM images into a memory map built anew; nothing
// reaches it before that.
void powerOn()
{
    CGame::ResetToPowerOn();
    theGameCart.SetMissingBoard(nullptr);
    ResetFrameSurface();
}
}  // namespace

const BoardDriver boardDriver = braxDriver(22, powerOn);
