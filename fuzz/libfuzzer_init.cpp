// The libFuzzer driver's start: with TAK_FUZZ_WRITE_SEEDS=DIR the program
// writes its seed corpus into DIR and ends (tools/fuzz starts each run so).
#include <cstdlib>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("TAK_FUZZ_WRITE_SEEDS"))
        std::exit(fuzzWriteSeeds(folder) ? 0 : 1);
    return 0;
}
