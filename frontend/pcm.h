// PCM sound output (the DirectPCM layer).
//
// All sound leaves through one stream of 16-bit stereo PCM at 48000 Hz that
// the SPU2 plays in a loop from a 24-block ring in IOP memory. Once per pass
// DirectPCM_Update finds out how far the SPU2 has played, asks the producer
// for as many samples as there is room for, interleaves them into 1024-byte
// blocks (256 left samples, then the same 256 right samples) in a staging
// ring in main memory and copies whole blocks to the IOP ring by SIF DMA.
// Sound is pulled: the producer is the running game's EmulatorSound, or the
// menu-sound mixer in the menu, while a game is paused and while a one-shot
// menu sound plays.
#pragma once
#include <cstdint>

#include "iop.h"

constexpr int kPCMBlockBytes = 1024;
constexpr int kPCMBlockSamples = 256;
constexpr int kPCMIOPRingBytes = 24576;
constexpr int kPCMStagingBytes = 49152;
constexpr int kPCMZeroBytes = 2048;
constexpr int kPCMMaxBufferedSamples = 3072;
constexpr int kPCMMaxBlocksPerPass = 5;

// Fills `count` left and right samples, `stride` 16-bit units apart.
using PCMProducer = void (*)(int game, int16_t* left, int16_t* right, int count, int stride);

// The layer's state, kept together so that a test can reset it and look at it.
struct DirectPCMState {
    IopAddress iopBuff;    // the IOP ring the SPU2 plays in a loop
    int32_t iopBuffSize;
    IopAddress iopZero;    // 2048 bytes of zeros in IOP memory
    int32_t iopZeroSize;
    int32_t iopLastPos;    // write offset in the IOP ring (multiple of 1024)
    int32_t iopPausePos;   // offset at which the SPU2 stopped when paused
    uint8_t* audioBuff;    // staging allocation, size + 64 bytes
    uint8_t* data;         // staging ring: first 64-byte boundary of audioBuff
    int32_t size;
    int32_t put;           // write offset in the staging ring
    int32_t count;         // bytes queued in it (whole blocks)
    int32_t totalBytes;    // bytes ever queued since DirectPCM_Play
    int32_t totalBytesSent;
    int16_t lBuffer[kPCMMaxBufferedSamples];  // generated, not yet interleaved
    int16_t rBuffer[kPCMMaxBufferedSamples];
    int32_t BufferSize;
    int32_t IsPlaying;
    const int32_t* gpThisGame;
    const int32_t* gpEmulationPaused;
    PCMProducer producer;  // nullptr: silence
    // The DC blocker on the game's sound (left, right): last input and output.
    double dcIn[2];
    double dcOut[2];
    int32_t dcGame;    // the game it runs for
    int32_t dcPrimed;  // 0: primed with the game's next sample (a new game, or after the menu)
};
extern DirectPCMState directPCM;

// Start-up: sound library, SPU2 initialisation and master volumes, IOP heap,
// then DirectPCM_Init(24576, 49152).
void SoundInit();
// Allocates and clears the zero buffer, the IOP ring and the staging ring;
// prints a "DIRECT_PCM::Init, ..." line and stops the program when an
// allocation fails.
void DirectPCM_Init(int iopBytes, int stagingBytes);
// Records where the running game index and the pause state live and makes
// the producer choose between the game's sound and the menu-sound mixer.
void SetEmulatorSoundPointers(const int32_t* game, const int32_t* paused);
// Empties both rings and the staging buffers and plays from the ring's start.
void DirectPCM_Play();
// Stops the SPU2 where it is, silences its input area; queued sound is kept.
void DirectPCM_Pause();
// Continues from where DirectPCM_Pause stopped.
void DirectPCM_Resume();
// Stops output without recording a position (before another program runs).
void DirectPCM_Stop();
// Tops up the IOP ring; returns the bytes sent.
int DirectPCM_Update();
// The main loop's sound hook: DirectPCM_Update (the game is not used).
void YourUpdateSound(int game);
// Generates and queues samples for up to `bytes` of IOP room.
void DirectPCM_GetPCMData(int bytes);
// The room in the IOP ring before `playOffset`, keeping one block free, as up
// to two pieces; returns the room (negative: none).
int DirectPCM_GetIOPArea(IopAddress* first, int* firstLength, IopAddress* second,
                         int* secondLength, int playOffset);
// Copies the staging pieces, as one stream, into the IOP pieces (cut to the
// IOP room); returns the bytes copied.
int DirectPCM_SendAreaToIOP(IopAddress iopFirst, int iopFirstLength, IopAddress iopSecond,
                            int iopSecondLength, const uint8_t* stagingFirst,
                            int stagingFirstLength, const uint8_t* stagingSecond,
                            int stagingSecondLength);
// One SIF DMA transfer into IOP memory, waited for; returns `bytes` (0 when
// `bytes` is below 1).
int DirectPCM_SendToIOP(IopAddress iopAddress, const uint8_t* address, int bytes);
// The same two-piece copy between main-memory areas; copies nothing and
// returns 0 when the source holds more than the destination's room.
int DirectPCM_CopyArea(uint8_t* destinationFirst, int destinationFirstLength,
                       uint8_t* destinationSecond, int destinationSecondLength,
                       const uint8_t* sourceFirst, int sourceFirstLength,
                       const uint8_t* sourceSecond, int sourceSecondLength);
// Stops output and frees the staging ring and both IOP buffers; returns -1.
int DirectPCM_Release();

// Tests: replaces the producer (SetEmulatorSoundPointers installs the real one).
void DirectPCM_SetProducer(PCMProducer producer);
// The layer at power-on: buffers freed, state zeroed, no producer.
void DirectPCM_PowerOn();
