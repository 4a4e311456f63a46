// Soak of the T-11 interpreter on the stand-in board (one flat 64 KB RAM
// image, stores kept): a random image run from the reset address, the
// interrupt levels raised now and then.
#include <iterator>

#include "soak.h"
#include "t11.h"
#include "testboardT11.h"

namespace {

void powerOn(SoakRandom& random)
{
    machine::powerOn();
    testboardT11::reset();
    testboardT11::settings.recordStores = false;
    random.fill(testboardT11::memory, sizeof testboardT11::memory);
    machine::Reset();
}

void frame(SoakRandom& random)
{
    if (random.below(3) == 0)
        machine::raise_int(int(random.below(8)));
    machine::ongo();
}

const SoakSubject kSubjects[] = {{"t11", powerOn, frame}};

}  // namespace

int main(int argc, char** argv) { return soakMain(argc, argv, kSubjects, std::size(kSubjects)); }
