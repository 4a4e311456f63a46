// Started by the GS tests with execv: checks that GS memory holds the pattern
// the test wrote before the exec. Exit status 0 = pattern found, 1 = not.
#include <cstdio>
#include <cstdlib>

#include "gs.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    unsigned long offset = std::strtoul(argv[1], nullptr, 0);
    const uint8_t* m = gsLocalMemory();
    for (unsigned long i = 0; i < 256; ++i)
        if (m[(offset + i) % kGsMemoryBytes] != uint8_t(i * 7 + 3))
            return 1;
    return 0;
}
