// The board programs' software mixer behind a small DirectSound-like
// interface, and the event objects that tell a sound object its buffer ended.
//
// Up to 12 buffers of 16-bit samples (mono, or stereo as left/right pairs)
// play at once. When the front end pulls sound, BraxEmulatorSound clears the
// requested frames of the 48000 Hz output and adds every playing buffer into
// them, scaled by its volume and pan and by the master volume EmulatorVolume
// (0 to 9), clamped to 16 bits after each buffer. A buffer steps through its
// samples at frequency / 48000 frames per output frame (8.8 fixed point); a
// one-shot buffer leaves the channel table at its end and rewinds, a looped one
// wraps. Each buffer may carry one end-of-buffer event and a callback that runs
// at every mix (streams refill themselves from it).
//
// Operations return kDSOk (0) for success, a negative kDSErr... otherwise.
// Everything runs on the main loop; nothing here waits.
//
// Typical use (what CSound does):
//     DFSound::Init(0);
//     WAVEFORMATEX f = {1, 1, 22050, 44100, 2, 16, 0};
//     DIRECTSOUNDBUFFER* b = DFSound::CreateBuffer(&f, bytes, samples);
//     b->SetVolume(-600);          // 6 dB down
//     b->Play(0, 0, kDSPlayLoop);
//     BraxEmulatorSound(left, right, 800, 1);   // from the game interface
#pragma once
#include <cstdint>

using DSResult = int32_t;
constexpr DSResult kDSOk = 0;
constexpr DSResult kDSErrInvalidParam = -1;  // a value outside what the mixer can play
constexpr DSResult kDSErrNoChannel = -2;     // all 12 channels are playing
constexpr DSResult kDSErrNoMixer = -3;       // DFSound::Init has not run

constexpr int kDSChannels = 12;
constexpr int kDSOutputRate = 48000;          // frames a second of the front end's sound
constexpr uint32_t kDSMinFrequency = 1;
constexpr uint32_t kDSMaxFrequency = 200000;
constexpr uint32_t kDSMaxBufferBytes = 16u << 20;  // keeps 8.8 positions within 32 bits

// Play flags.
// Wraps at its end and keeps its slot (without it the buffer plays once and
// leaves the table, rewound).
constexpr uint32_t kDSPlayLoop = 1;
// In the table, not mixed: only the callback runs (a stream waiting for its
// first fill, until ClearAwaitFill).
constexpr uint32_t kDSPlayAwaitFill = 2;
// MixTo's result for a buffer that its own callback released: its slot is
// already empty and nothing of it is read again.
constexpr int kDSReleasedInMix = -1;
// Pan bits.
constexpr uint32_t kDSPanLeft = 1;
constexpr uint32_t kDSPanRight = 2;
// Description flag: the primary buffer, which has no sample memory.
constexpr uint32_t kDSBufferPrimary = 8;
constexpr uint32_t kDSNoNotification = 0xFFFFFFFFu;

// Event handles are the indices 1 to 23 of the event list; 0 is no event.
using EventHandle = int32_t;
constexpr int kEventSlots = 2 * kDSChannels;

using DSCallback = void (*)(void* argument);

class UNKNOWN {
public:
    virtual ~UNKNOWN() = default;
    // Destroys the object; 0. (Callers test for null themselves.)
    int Release();
};

struct WAVEFORMATEX {
    uint16_t wFormatTag;       // 1 = PCM
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};

class DSBUFFERDESC : public UNKNOWN {
public:
    uint32_t dwSize = 24;
    uint32_t dwFlags = 0;
    uint32_t dwBufferBytes = 0;  // bytes of sample memory
    uint32_t dwReserved = 0;
    WAVEFORMATEX* lpwfxFormat = nullptr;
};

// A description that starts zero-filled apart from its size.
class cDSBUFFERDESC : public DSBUFFERDESC {
public:
    cDSBUFFERDESC(uint32_t flags, uint32_t bytes, WAVEFORMATEX* format)
    {
        dwFlags = flags;
        dwBufferBytes = bytes;
        lpwfxFormat = format;
    }
};

struct _DSBPOSITIONNOTIFY {
    uint32_t dwOffset;  // bytes from the buffer's start; kDSNoNotification = none
    EventHandle hEventNotify;
};

class DIRECTSOUNDBUFFER;

// The mixer: 12 channel slots and a callout run after every mix.
class DIRECTSOUND : public UNKNOWN {
public:
    DIRECTSOUND() { Reset(); }

    static void Reset();
    // Checks the description and creates the buffer over `memory` (or memory
    // of its own when null); *out is null when it fails.
    static DSResult CreateSoundBuffer(const DSBUFFERDESC* desc, DIRECTSOUNDBUFFER** out, void*,
                                      uint8_t* memory);
    static DSResult SetCooperativeLevel(int, unsigned) { return kDSOk; }
    static void SetNotificationCallout(DSCallback callout) { _notifyCallout = callout; }
    static DSCallback NotificationCallout() { return _notifyCallout; }
    // Slot of b (0 to 11), or 12; with b null the lowest free slot.
    static int FindChannel(const DIRECTSOUNDBUFFER* b);
    // false when all slots are taken (b is then not added).
    static bool AddSound(DIRECTSOUNDBUFFER* b);
    static void RemoveSound(const DIRECTSOUNDBUFFER* b);
    static DIRECTSOUNDBUFFER* Channel(int slot) { return _active[slot]; }
    // Clears `count` frames of each non-null output (`stride` samples apart)
    // and mixes every playing buffer into them, then runs the callout.
    static void EmulatorSound(int16_t* left, int16_t* right, int count, int stride);

private:
    static DIRECTSOUNDBUFFER* _active[kDSChannels];
    static DSCallback _notifyCallout;
};

// Creates the mixer object and resets the events; 0.
DSResult s_DirectSoundCreate(void*, DIRECTSOUND** out, void*);

class DIRECTSOUNDBUFFER : public UNKNOWN {
public:
    // `desc` is checked by DIRECTSOUND::CreateSoundBuffer.
    DIRECTSOUNDBUFFER(const DSBUFFERDESC& desc, uint8_t* memory);
    // Leaves the channel table first, so no slot points at a freed buffer.
    ~DIRECTSOUNDBUFFER() override;
    DIRECTSOUNDBUFFER(const DIRECTSOUNDBUFFER&) = delete;
    DIRECTSOUNDBUFFER& operator=(const DIRECTSOUNDBUFFER&) = delete;

    DSResult GetVolume(int32_t* v) const;
    // Hundredths of a decibel, -10000 (silent) to 0 (full); outside values are limited.
    DSResult SetVolume(int v);
    // 0 not in the channel table, 2 in it with a play flag (looping or
    // awaiting its fill), 1 playing once.
    DSResult GetStatus(uint32_t* status) const;
    // `p` counts 16-bit samples from the start (both of a stereo pair).
    DSResult SetCurrentPosition(uint32_t p);
    // Both receive the play position as a byte offset.
    DSResult GetCurrentPosition(uint32_t* play, uint32_t* write) const;
    // Sets the play flags and enters the channel table; kDSErrNoChannel when
    // all 12 channels play. The position is kept, so a stopped buffer goes on.
    DSResult Play(uint32_t, uint32_t, uint32_t flags);
    DSResult SetPan(int p);
    DSResult Stop();
    // The range must lie inside the buffer: no wrap-around.
    DSResult Lock(uint32_t byteoffset, uint32_t bytes, void** first, uint32_t* firstBytes,
                  void** second, uint32_t* secondBytes, uint32_t flags);
    DSResult Unlock(void*, uint32_t, void*, uint32_t) { return kDSOk; }
    DSResult Restore() { return kDSOk; }
    DSResult GetFormat(WAVEFORMATEX* f, uint32_t len, uint32_t* written) const;
    // A sample buffer takes only a playable format (its length is recounted in frames).
    DSResult SetFormat(const WAVEFORMATEX* f);
    // Playback rate in Hz, kDSMinFrequency to kDSMaxFrequency.
    DSResult SetFrequency(uint32_t f);
    DSResult SetNotificationPositions(uint32_t count, const _DSBPOSITIONNOTIFY* n);
    DSResult SetCallback(DSCallback fn, void* arg);
    // Adds the buffer into `count` output frames; 1 while it keeps its slot,
    // 0 when it has ended, kDSReleasedInMix when its callback released it
    // (its destructor has emptied its slot). The callback may stop, play,
    // create or release any buffer, this one included.
    int MixTo(int16_t* left, int16_t* right, int count, int stride);
    int LoopNotifyCheck();
    int ClearAwaitFill();

    uint32_t PlayFlags() const { return playFlags_; }
    uint32_t Pan() const { return pan_; }
    int32_t LeftGain() const { return leftGain_; }
    int32_t RightGain() const { return rightGain_; }
    uint32_t Step() const { return step_; }
    float Frequency() const { return frequency_; }
    uint32_t BufferSize() const { return _bufferSize; }  // 16-bit samples
    const int16_t* Memory() const { return memory_; }

private:
    void signalNotification();
    void setEndFromFormat();
    // Runs the callback; true when it released this buffer.
    bool runCallback();

    // The buffer whose callback runs, and whether that callback released it.
    static DIRECTSOUNDBUFFER* inCallback_;
    static bool releasedInCallback_;

    WAVEFORMATEX format_ = {};
    int32_t volume_ = 0;
    int32_t gain_ = 256;
    int32_t leftGain_ = 256;
    int32_t rightGain_ = 256;
    uint32_t playFlags_ = 0;
    uint32_t pan_ = kDSPanLeft | kDSPanRight;
    float frequency_ = 0.0f;
    int16_t* memory_ = nullptr;
    bool ownsMemory_ = false;
    uint32_t _bufferSize = 0;      // 16-bit samples
    uint32_t wholePosition_ = 0;   // frames
    uint32_t position_ = 0;        // frames, 8.8 fixed point
    uint32_t step_ = 0;            // frames per output frame, 8.8 fixed point
    uint32_t end_ = 0;             // frames in the buffer << 8
    uint32_t channels_ = 1;        // 1 or 2: samples a frame
    EventHandle notifyEvent_ = 0;
    uint32_t notifyFrame_ = 0;
    uint32_t notifyPosition_ = 0;
    DSCallback callback_ = nullptr;
    void* callbackArg_ = nullptr;
};

// Owner of the one mixer and of the primary buffer (never mixed).
class DFSound {
public:
    virtual ~DFSound() = default;
    static int Init(int window);
    static void DeInit();
    static void StartPrimary();
    static void StopPrimary();
    static void Enable(bool b);
    static bool IsEnabled() { return enabled; }
    static bool IsInitialized() { return lpDS != nullptr; }
    static DIRECTSOUNDBUFFER* CreateSoundBuffer(const DSBUFFERDESC* d, uint8_t* memory);
    static DIRECTSOUNDBUFFER* CreateBuffer(WAVEFORMATEX* f, uint32_t bytes, uint8_t* memory);
    // n from 0 (full) to 25 (silent): -100 x n hundredths of a decibel.
    static void SetVolume(int n);
    static void _SetVolume(int v);
    static int _GetVolume();
    static void SetNotificationCallout(DSCallback fn) { DIRECTSOUND::SetNotificationCallout(fn); }

    static DIRECTSOUND* lpDS;
    static DIRECTSOUNDBUFFER* lpPrimary;
    static bool enabled;
    static int32_t game_volume;
    static int32_t user_volume;
    static DSResult hr;
};

// Entry points of the rest of the framework.
int HookDS(int window);
void HookDSExit();
void ResetDS();
void BraxEmulatorSound(int16_t* left, int16_t* right, int count, int stride);

// Event objects: polled, never waited for.
void InitializeEvent();
// The lowest free handle (1 to 23), now clear; 0 when none is free.
EventHandle s_CreateEvent(void*, unsigned char, unsigned char, void*);
int s_SetEvent(EventHandle h);
int s_CloseHandle(EventHandle h);
// Index of the first set event among `handles` (which it clears), or -1.
int s_WaitForMultipleObjects(unsigned count, const EventHandle* handles, unsigned char, unsigned);
// State of an event: 0xFF free, 0 clear, 1 set (for tests and checks).
uint8_t EventState(EventHandle h);

// Power-on state for tests: mixer and primary released, channels empty, no
// callout, every event free, DFSound's flags as at start.
void dfsoundResetToPowerOn();
