// Movie playback hooks: play one bonus clip through the platform's streaming
// player, from its start to its end or until aborted (Cross held in VIVUD,
// once 11 pictures are decoded). The main loop does not run meanwhile, so
// the streaming loop reads the pads itself. In the programs without the
// player (the board programs) the hooks return at once.
#pragma once

#include "mpeg.h"

// Plays the clip at the disc path; returns 1 when it has ended or was aborted.
int LoadMpeg(const char* path);
// The streaming loop over the player's decoder, read ring and file: reads the
// file in 64 KB pieces while the ring has room, hands the stream to the
// decoder, starts the display once enough is decoded, then lets the decoder
// finish. A short or failed read ends the clip. Returns 1.
int readMpeg(VideoDec* vd, ReadBuf* rb, StrFile* file);
// Releases the player; safe when nothing is loaded.
void UnloadMpeg();
