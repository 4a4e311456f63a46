// CRUNDEL (game 22): the members of "Crund.sr" (program ROM, graphics ROM,
// samples).
#include "CrundBoard.h"
#include "FrameSurface.h"
#include "Game.h"
#include "board_driver.h"
#include "brax_driver.h"
#include "CrundGame.h"

namespace {
constexpr int kCrundel = 22;
bool reads(int game, const std::string& archive, const std::string&) { return braxReads(game, archive); }
void powerOn()
{
    crund::powerOn();
    CGame::ResetToPowerOn();
    theGameCart.SetMissingBoard(nullptr);
    ResetFrameSurface();
}
void start(int game) { braxStart(game, powerOn); }
}  // namespace

const BoardDriver boardDriver = {{kCrundel}, reads, start};
