// Soak of the 68000 interpreter in each program variant on the stand-in
// board (every write stored into the image, a frame of 50 slices, delayed
// interrupts serviced): a random image, reset through its random vectors, a
// random interrupt level raised now and then, the game's hooks answered.
#include <iterator>

#include "generic68.h"
#include "soak.h"
#include "testboard68.h"

namespace {

int pauseReasons;

template <Program68 program>
void powerOn(SoakRandom& random)
{
    generic68::powerOn(program);
    testboard68::reset();
    testboard68::settings.recordWrites = false;
    testboard68::settings.sliceCycles = 1000;
    testboard68::settings.slicesPerFrame = 50;
    testboard68::settings.serviceDelays = true;
    random.fill(generic68::prog_space, generic68::imageSize + generic68::kImageSpare);
    pauseReasons = 0;
    generic68::game.pauseReasons = [] { return pauseReasons; };
    generic68::game.pause = [](int reasons) { pauseReasons |= reasons; };
    generic68::game.logicFault = [] {};
    generic68::game.soundCommand = [](unsigned) {};
    generic68::game.rasterReport = [] {};
    generic68::joycount = 4;
    generic68::Reset();
}

void frame(SoakRandom& random)
{
    if (random.below(3) == 0)
        generic68::raise_int(1 + int(random.below(7)));
    if (random.below(8) == 0)
        generic68::DelayedInt(int(random.below(2000)), 1 + int(random.below(7)));
    generic68::joycount = 4;
    generic68::ongo();
}

const SoakSubject kSubjects[] = {
    {"68000-TIVVERY", powerOn<Program68::Tivvery>, frame},
    {"68000-GRAS", powerOn<Program68::Gras>, frame},
    {"68000-HEXW", powerOn<Program68::Hexw>, frame},
    {"68000-HOLMG", powerOn<Program68::Holmg>, frame},
    {"68000-WUDDLE", powerOn<Program68::Wuddle>, frame},
    {"68000-GLEDDO", powerOn<Program68::Gleddo>, frame},
    {"68000-ZOFF", powerOn<Program68::Zoff>, frame},
};

}  // namespace

int main(int argc, char** argv) { return soakMain(argc, argv, kSubjects, std::size(kSubjects)); }
