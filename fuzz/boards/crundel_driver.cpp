// CRUNDEL (game 22): the members of "Crund.sr" (program ROM, graphics ROM,
// samples).
#include "CrundBoard.h"
#include "FrameSurface.h"
#include "Game.h"
#include "brax_driver.h"
#include "CrundGame.h"

namespace {
void powerOn()
{
    crund::powerOn();
    CGame::ResetToPowerOn();
    theGameCart.SetMissingBoard(nullptr);
    ResetFrameSurface();
}
}  // namespace

const BoardDriver boardDriver = braxDriver(22, powerOn);
