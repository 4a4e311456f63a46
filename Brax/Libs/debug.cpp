#include "debug.h"

#include <cstdio>
#include <cstring>

#include "host.h"

CLogFile LogFile;

void dfAssertFailed(const char* expression, const char* file, int line)
{
    // The source is named from the framework's folder on, as the console build did.
    const char* shown = std::strstr(file, "Brax/");
    std::printf("assertion \"%s\" failed: file \"%s\", line %d\n", expression, shown ? shown : file,
                line);
    std::fflush(stdout);
    hostPowerOff(1);
}

void dfDebugBreak()
{
    dfAssertFailed("false", "Brax/Libs/debug", 148);
}
