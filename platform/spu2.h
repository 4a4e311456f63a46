// SPU2 stand-in: the console's sound processor as the remote sound library
// (libsdr over the LIBSD/SDRDRV IOP modules) presents it.
//
// The only sound path the system uses is block transfer: the SPU2 plays a
// ring in IOP memory (iop.h) in a loop, 16-bit stereo at 48000 Hz, in blocks
// of 1024 bytes (256 left samples, then the 256 right samples of the same
// sample pairs). The play position advances 4 bytes per sample pair.
//
//   sceSdRemoteInit();
//   sceSdRemote(1, kSdRemoteInit, 0);
//   sceSdRemote(1, kSdRemoteBlockTrans, 0, kSdBlockLoopWrite, ring, bytes, ring);
//   int played = sceSdRemote(1, kSdRemoteBlockTransStatus, 0, 0) & 0xFFFFFF;
//
// Headless, the play position advances 800 sample pairs (3200 bytes) at the
// end of every field, so runs are deterministic. In a window an SDL2 audio
// callback plays the ring in real time. Either way, with a capture folder
// (host.h, TAK_CAPTURE), every sample pair played (silence while the transfer
// is stopped) goes to its "sound.wav" as it plays (wav_capture.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "iop.h"

// Remote call codes (second argument of sceSdRemote).
constexpr int kSdRemoteInit = 0x8000;             // (0)
constexpr int kSdRemoteSetParam = 0x8010;         // (parameter, value)
constexpr int kSdRemoteVoiceTrans = 0x80D0;       // (channel, mode, iop, spu, bytes)
constexpr int kSdRemoteBlockTrans = 0x80E0;       // (channel, mode, iop, bytes, start)
constexpr int kSdRemoteBlockTransStatus = 0x8100; // (channel, flag)

// Parameter codes; add the core number (0 or 1).
constexpr int kSdParamMasterVolumeLeft = 0x980;
constexpr int kSdParamMasterVolumeRight = 0xA80;
constexpr int kSdParamInputVolumeLeft = 0xF80;
constexpr int kSdParamInputVolumeRight = 0x1080;

// Block-transfer modes.
constexpr int kSdBlockLoopWrite = 0x13;  // loop over the buffer from `start`
constexpr int kSdBlockStop = 2;          // stop; reports the IOP address reached

// Voice-transfer mode: write IOP memory into SPU2 memory.
constexpr int kSdVoiceWrite = 0;

// SPU2 local memory, and core 0's sound-input area that block transfer feeds.
constexpr int kSpu2MemoryBytes = 2 * 1024 * 1024;
constexpr int kSpu2InputArea = 0x4000;
constexpr int kSpu2InputAreaBytes = 2048;

// Connects to the sound driver; returns 0.
int sceSdRemoteInit();
// One remote call; `flag` is 1 for the calls the front end makes. Results:
//   init, set parameter: 0, or -1 for an unknown parameter;
//   voice transfer: the bytes moved, or -1 when an address is out of range;
//   block transfer start: 0, or -1 for a ring outside IOP memory or a start
//     outside the ring; stop: the IOP address reached (high byte 0);
//   block-transfer status: the IOP address being played in the low 24 bits,
//     bit 24 set while the transfer runs.
// Unknown codes return -1.
int sceSdRemote(int flag, int command, int a1 = 0, int a2 = 0, int a3 = 0, int a4 = 0,
                int a5 = 0);
// Copies main memory into IOP memory by SIF DMA and waits; returns `bytes`,
// or -1 when the destination is outside IOP memory.
int sceSdTransToIOP(const void* source, IopAddress destination, int bytes, int sync);

// Host side.
// The SPU2 at power-on: audio device closed, transfer stopped, volumes 0,
// memory zeroed, nothing recorded. Does not touch the IOP (hostIopPowerOn).
void hostSpu2PowerOn();
// Plays `pairs` sample pairs from the ring as the output device does (what
// the field listener does headless with 800); tests call it directly.
void hostSpu2Advance(int pairs);
// Tests: while on, sceSdRemoteInit and every sceSdRemote call fail with -1
// and change nothing, as with a sound driver that does not answer.
void hostSpu2FailRemoteCalls(bool fail);
// SPU2 local memory (tests look at the sound-input area).
const uint8_t* hostSpu2Memory();
// Tests: a copy of every sample pair played while recording is on,
// interleaved left, right (power-on switches it off).
std::vector<int16_t> hostSpu2Recording();
void hostSpu2KeepRecording(bool on);
