// MPEG streaming player stand-in: plays a movie clip (an MPEG program stream,
// ".PSS" on the disc) through FFmpeg's libraries, under the names of the
// console's streaming player that the front end's movie hooks drive.
//
// The caller runs the streaming loop itself:
//
//   initAll("cdrom0:\\MOVIES\\ABC\\ABC-1.PSS;1");
//   while (bytes left to hand over >= 5 && videoDecGetState(&videoDec) != 3) {
//       p = nullptr; if (readBufBeginPut(&readBuf, &p) > 65535) readBufEndPut(&readBuf, strFileRead(&infile, p, 65536));
//       switchThread();                                  // the decoder runs
//       n = readBufBeginGet(&readBuf, &p);
//       if (n > 0) readBufEndGet(&readBuf, sceMpegDemuxPssRing(&videoDec, p, n, readBuf.data, readBuf.size));
//       proceedAudio();
//       if (!started && voBufIsFull(&voBuf) && isAudioOK()) { startDisplay(1); audioDecStart(&audioDec); }
//   }
//   while (!videoDecFlush(&videoDec)) { switchThread(); proceedAudio(); }
//   while (!videoDecIsFlushed(&videoDec) && videoDecGetState(&videoDec) != 3) { switchThread(); proceedAudio(); }
//   endDisplay(); audioDecReset(&audioDec);
//   ...
//   termAll();
//
// How the host plays it:
// - The decoder (libavformat's MPEG-PS demuxer, libavcodec's decoders) runs
//   on a thread of its own, but only ever in turn with the caller: each
//   switchThread() lets it run until it needs more of the stream, has
//   decoded one more picture, or waits for room in its output. Runs are
//   therefore deterministic, and at most one picture is decoded per turn.
// - Pictures are scaled (libswscale) into the 640 x 448 output picture; once
//   the display has started, each one is shown for its frame duration,
//   counted in fields of 59.94 Hz. In a window the fields follow the clock;
//   headless a field passes whenever the decoder cannot go on without one,
//   so a clip plays as fast as decoding goes. Every field ends like a vertical
//   blank of the GS stand-in (TAK_PASSES counts it, the capture sees it).
// - Sound is converted (libswresample) to 16-bit stereo at 48000 Hz and played
//   by the SPU2 stand-in from a ring of the player's own in IOP memory, while
//   the front end's PCM output is paused.
// - A file that cannot be opened, a decoder whose thread the system will not
//   start, or a stream that cannot be decoded, prints one "MPEG player, ..."
//   line and ends the clip at once: the decoder reports state 3 and the loop
//   above ends.
#pragma once
#include <cstdint>

// libmpeg's decoder state: the count of pictures decoded so far.
struct sceMpeg {
    int32_t frameCount;
};

// Video decoder state values (videoDecGetState).
enum : int32_t {
    kVideoDecIdle = 0,      // nothing loaded
    kVideoDecRunning = 1,   // stream being decoded or shown
    kVideoDecFinished = 3,  // clip over: ended, aborted or undecodable
};

struct VideoDec {
    sceMpeg mpeg;
};

// The read ring that the caller fills from the file and empties into the
// decoder. Its size is a multiple of 65536, so 64 KB reads never wrap.
struct ReadBuf {
    uint8_t* data;  // ring start
    int32_t size;   // ring bytes
};

// The open movie file.
struct StrFile {
    int32_t fd;    // file descriptor; negative when no file is open
    int32_t size;  // bytes
};

// The output frame buffer: decoded pictures waiting to be shown.
struct VoBuf {
    int32_t capacity;  // pictures
};

struct AudioDec {
    int32_t playing;  // 1 between audioDecStart and audioDecReset
};

extern VideoDec videoDec;
extern ReadBuf readBuf;
extern StrFile infile;
extern VoBuf voBuf;
extern AudioDec audioDec;
// 1 when the stream has a sound track (known once the decoder has read the
// stream's start; 0 before).
extern int32_t isWithAudio;

// Sets the player up (read ring, output buffer, decoder thread) and opens the
// movie file at the disc path `path`. Returns 1; a file that cannot be opened,
// or a decoder thread that cannot be started, prints one line and leaves the
// decoder finished (state 3).
int initAll(const char* path);
// Stops the decoder thread, frees everything and closes the file. Safe to
// call at any time, also when nothing was set up.
void termAll();

int videoDecGetState(VideoDec* vd);
// Stops decoding early: the decoder reaches state 3 at once.
void videoDecAbort(VideoDec* vd);
// Requests the end of the stream: the decoder finishes what it was given.
// Always accepted (returns 1).
int videoDecFlush(VideoDec* vd);
// 1 once everything given has been decoded, shown and played.
int videoDecIsFlushed(VideoDec* vd);

// Free bytes of the read ring from its write position (contiguous) and where
// they start; commit n bytes written there.
int readBufBeginPut(ReadBuf* rb, uint8_t** p);
void readBufEndPut(ReadBuf* rb, int n);
// Bytes of the read ring waiting to be handed to the decoder (contiguous) and
// where they start; release n of them.
int readBufBeginGet(ReadBuf* rb, uint8_t** p);
void readBufEndGet(ReadBuf* rb, int n);

// Reads up to n bytes of the file to p; returns the count (0 at the end or
// on a failed read).
int strFileRead(StrFile* file, uint8_t* p, int n);

// Hands up to n bytes of the stream at p (inside the ring start..start+size)
// to the decoder; returns the bytes it took (fewer when its input is full).
int sceMpegDemuxPssRing(VideoDec* vd, uint8_t* p, int n, uint8_t* start, int size);

// Lets the decoder run one turn, then shows a field when one is due.
void switchThread();
// Moves decoded sound into the SPU2's ring.
void proceedAudio();

// 1 when the output buffer holds as many pictures as the decoder will make
// before some are shown (full, or the decoder is waiting for the display).
int voBufIsFull(VoBuf* vo);
// 1 when enough sound is decoded to start (always 1 without a sound track).
int isAudioOK();
void startDisplay(int mode);
void endDisplay();
void audioDecStart(AudioDec* ad);
void audioDecReset(AudioDec* ad);

// Host side, for tests: pictures shown and fields passed since initAll.
int32_t hostMpegPicturesShown();
int32_t hostMpegFieldsShown();
