// Soak of the TMS34010 interpreter on the stand-in board (writes stored, the
// TMS34010's own I/O registers live, a frame every 262 lines): a random pool,
// reset through its random vector, the interrupt lines raised now and then.
#include <iterator>

#include "soak.h"
#include "testboard34010.h"
#include "tms34010.h"

namespace {

int pauseReasons;

void powerOn(SoakRandom& random)
{
    machine::powerOn();
    testboard34010::reset();
    testboard34010::settings.recordWrites = false;
    random.fill(machine::byte_space, machine::kPoolBytes);
    pauseReasons = 0;
    machine::game.pauseReasons = [] { return pauseReasons; };
    machine::game.pause = [](int reasons) { pauseReasons |= reasons; };
    machine::game.logicFault = [] {};
    machine::Reset();
}

void frame(SoakRandom& random)
{
    if (random.below(3) == 0)
        machine::raise_int(int(random.below(16)));
    machine::ongo();
}

const SoakSubject kSubjects[] = {{"tms34010", powerOn, frame}};

}  // namespace

int main(int argc, char** argv) { return soakMain(argc, argv, kSubjects, std::size(kSubjects)); }
