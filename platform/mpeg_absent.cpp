// The MPEG streaming player's names in a program that carries no player (the
// board programs): linked instead of mpeg.cpp, so that such a program does not
// load the movie libraries. Nothing is ever decoded: a clip asked for prints
// one line and is finished at once, as an unreadable one would be.
#include <cstdio>

#include "mpeg.h"

namespace {
bool asked = false;  // initAll since the last termAll
}  // namespace

int initAll(const char* path)
{
    asked = true;
    std::printf("MPEG player, this program has no movie player: %s\n", path ? path : "");
    return 1;
}

void termAll() { asked = false; }

int videoDecGetState(VideoDec*) { return asked ? kVideoDecFinished : kVideoDecIdle; }
void videoDecAbort(VideoDec*) {}
int videoDecFlush(VideoDec*) { return 1; }
int videoDecIsFlushed(VideoDec*) { return 1; }

int readBufBeginPut(ReadBuf*, uint8_t** p)
{
    *p = nullptr;
    return 0;
}
void readBufEndPut(ReadBuf*, int) {}
int readBufBeginGet(ReadBuf*, uint8_t** p)
{
    *p = nullptr;
    return 0;
}
void readBufEndGet(ReadBuf*, int) {}
int strFileRead(StrFile*, uint8_t*, int) { return 0; }
int sceMpegDemuxPssRing(VideoDec*, uint8_t*, int, uint8_t*, int) { return 0; }

void switchThread() {}
void proceedAudio() {}
int voBufIsFull(VoBuf*) { return 0; }
int isAudioOK() { return 1; }
void startDisplay(int) {}
void endDisplay() {}
void audioDecStart(AudioDec*) {}
void audioDecReset(AudioDec*) {}

int32_t hostMpegPicturesShown() { return 0; }
int32_t hostMpegFieldsShown() { return 0; }
