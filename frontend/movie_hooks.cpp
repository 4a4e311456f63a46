#include "movie_hooks.h"

#include <algorithm>
#include <cstdio>

#include "pads.h"
#include "program.h"
#include "shell.h"

namespace {
constexpr int kReadPiece = 65536;
// Cross is honoured only once this many pictures are decoded.
constexpr int kPicturesBeforeAbort = 11;
// Fewer bytes than this left to hand over cannot hold another packet.
constexpr int kStreamTail = 5;
}  // namespace

// Kept with the hooks that ask it, so that the movie player does not bring
// the main loop along into every program part that links the menus.
int CheckAbortMovie()
{
    if (!thisProgram.isVivud)
        return 0;
    return ((controls[0] | controls[1] | controls[2] | controls[3]) & ControlCross) ? 1 : 0;
}

int LoadMpeg(const char* path)
{
    if (!thisProgram.carriesMoviePlayer)
        return 1;
    initAll(path);
    return readMpeg(&videoDec, &readBuf, &infile);
}

int readMpeg(VideoDec* vd, ReadBuf* rb, StrFile* file)
{
    int leftToRead = file->size;
    int leftToHand = file->size;
    bool displayStarted = false;
    while (leftToHand >= kStreamTail && videoDecGetState(vd) != kVideoDecFinished) {
        CheckPad();
        if (CheckAbortMovie() && vd->mpeg.frameCount >= kPicturesBeforeAbort)
            videoDecAbort(vd);
        uint8_t* p = nullptr;
        if (leftToRead > 0 && readBufBeginPut(rb, &p) >= kReadPiece) {
            int wanted = std::min(kReadPiece, leftToRead);
            int n = strFileRead(file, p, kReadPiece);
            readBufEndPut(rb, n);
            leftToRead -= n;
            if (n < wanted) {
                // The file ended early or could not be read: without this the
                // bytes left would never run out and the loop never end.
                std::printf("readMpeg, the movie file could not be read to its end\n");
                videoDecAbort(vd);
                leftToRead = 0;
            }
        }
        switchThread();
        int n = readBufBeginGet(rb, &p);
        if (n > 0) {
            int used = sceMpegDemuxPssRing(vd, p, n, rb->data, rb->size);
            readBufEndGet(rb, used);
            leftToHand -= used;
        }
        proceedAudio();
        if (!displayStarted && voBufIsFull(&voBuf) && isAudioOK()) {
            startDisplay(1);
            if (isWithAudio)
                audioDecStart(&audioDec);
            displayStarted = true;
        }
    }
    while (!videoDecFlush(vd)) {
        switchThread();
        proceedAudio();
    }
    while (!videoDecIsFlushed(vd) && videoDecGetState(vd) != kVideoDecFinished) {
        switchThread();
        proceedAudio();
    }
    endDisplay();
    if (isWithAudio)
        audioDecReset(&audioDec);
    return 1;
}

void UnloadMpeg()
{
    if (thisProgram.carriesMoviePlayer)
        termAll();
}
