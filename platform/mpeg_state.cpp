// The MPEG player's state, the same in a program with the player (mpeg.cpp)
// and in one without (mpeg_absent.cpp).
#include "mpeg.h"

VideoDec videoDec;
ReadBuf readBuf;
StrFile infile{-1, 0};
VoBuf voBuf;
AudioDec audioDec;
int32_t isWithAudio;
