// Test fixtures' host: headless, with no capture folder, field limit or pad
// script, so that the developer's environment cannot change a test.
#pragma once
#include <cstdlib>

#include "host.h"
#include "spu2.h"

inline void hostUseTestSettings()
{
    setenv("TAK_VIDEO", "headless", 1);
    unsetenv("TAK_CAPTURE");
    unsetenv("TAK_PASSES");
    unsetenv("TAK_PADS");
    hostReloadSettings();
}

// IOP and SPU2 at power-on, the SPU2 keeping every pair it plays.
inline void hostSoundPowerOnForTest()
{
    hostIopPowerOn();
    hostSpu2PowerOn();
    hostSpu2KeepRecording(true);
}
