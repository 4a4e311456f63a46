// One sample or music stream of a board program, played through the mixer.
//
// A sample is an archive member of raw 16-bit PCM whose format (channels,
// rate, bits) the archive index keeps (bin_sound_stat), or a raw member of
// 16-bit mono at 7120 Hz (LoadPCM). Load reads the whole member and plays it
// from memory; StreamMusic plays a member through a 64 KB buffer in two
// halves, reading the next 32 KB piece asynchronously while the other half
// plays (the mixer runs the refill at every mix).
//
// Members are outside input: a missing, malformed or short member prints one
// line and leaves the sound unplayable (every play request returns false).
//
// The archive has one asynchronous read at a time: a stream starts its read
// only when no other is outstanding, and the framework's closes wait for it
// (closeArchiveMember) instead of cancelling it. At the member's end the rest
// of the last piece is silence and the stream stops there; a looping stream
// continues from the member's start without a gap.
#pragma once
#include <cstdint>

#include "DFSound.h"

// Set while the game is paused: no sound may start.
extern int32_t MasterPaused;

class CSound {
public:
    static constexpr int kNameBytes = 256;
    static constexpr uint32_t kStreamBytes = 65536;
    static constexpr uint32_t kStreamHalf = 32768;
    static constexpr uint32_t kPCMRate = 7120;
    // Play states.
    static constexpr int kIdle = 0, kStarted = 1, kPausedOnce = 2, kPausedLooped = 3;

    CSound() = default;
    virtual ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    void DeInit();

    // Loading. Each stops the sound first, so memory that a playing buffer
    // reads is never replaced under it.
    bool Open(const char* name);
    bool Load(const char* name);
    bool LoadFile(const char* name);
    bool ParseWave() { return ParseWaveResource(); }
    bool ParseWaveResource();
    bool LoadPCM(const char* name);
    bool LoadSoundBuffer(bool share);
    void Format(WAVEFORMATEX* f, bool own);
    bool CreateMem(uint32_t bytes);
    bool CreateBuff(uint32_t bytes, bool share);

    // Playing.
    bool Play();
    bool PlayLooped(int extra);
    bool Rewind();
    bool PlayFromStart();
    bool PlayLoopedFromStart();
    void Stop();
    void Kill();
    void KillStream() { Kill(); }
    void Pause();
    void Resume();
    // n decibels down, 0 to 24; 25 and above silent.
    void Volume(int n);
    int GetVolume() const;
    void PanLeft();
    void PanRight();
    void Speed(int f);
    bool IsPlayable() const { return buffer != nullptr; }
    bool IsGoing();
    uint32_t PlayPosition() const;
    bool IsFinished() const;
    bool IsStreaming() const { return streaming && !killed; }

    // End notification: an event set when the buffer reaches its end.
    bool MakeNotifier();
    EventHandle NotEvent() const { return event; }

    // Streaming.
    bool StreamMusic(const char* name, bool loop);
    void StreamItAll_Head();
    static void FuncChannelCallback(void* sound);
    void ChannelCallback();
    void StreamItAll_Callout();
    void MoreData(int offset, int bytes);
    bool StreamData(int bytes);
    void ReadCopyLooped(uint8_t* dest, int n);
    void AdvanceWrite(int n);

    // State the sample player and tests read.
    const char* Name() const { return name; }
    DIRECTSOUNDBUFFER* Buffer() const { return buffer; }
    int PlayState() const { return playState; }
    int32_t RewindCount() const { return rewindCount; }
    int32_t DataLength() const { return dataLength; }
    int32_t ReadPosition() const { return readPosition; }
    bool Killed() const { return killed; }
    const WAVEFORMATEX* WaveFormat() const { return format; }

private:
    void haltForReload();
    void closeFile();
    void releaseBuffer();
    bool failLoad(const char* what);
    // Reads the open member's data length into memory and closes it; the
    // load will hold `copies` of it.
    bool readWholeMember(uint32_t copies);
    // Brings the sum the sounds hold up to date with this one's memory and buffer.
    void recountHeld();
    void issueRead();
    void pieceArrived();
    void finishStream();

    char name[kNameBytes] = {};
    DIRECTSOUNDBUFFER* buffer = nullptr;
    DIRECTSOUNDBUFFER* notifyBuffer = nullptr;
    uint32_t buffersize = 0;
    uint8_t* memory = nullptr;
    bool ownsMemory = false;
    uint32_t memorySize = 0;
    uint32_t heldBytes = 0;  // what this sound counts in the sum all sounds hold
    int32_t dataLength = 0;
    WAVEFORMATEX* format = nullptr;
    bool ownsFormat = false;
    uint32_t WriteCursor = 0;
    uint32_t memoryCursor = 0;
    int file = -1;
    int32_t readPosition = 0;
    int playState = kIdle;
    bool killed = false;
    bool streaming = false;
    bool loopMember = false;
    DSResult result = kDSOk;
    EventHandle event = 0;
    int32_t rewindCount = 0;
    int streamHalf = 0;
    bool endOfMember = false;
    bool readPending = false;
    int32_t lastReadCount = 0;

    // The piece of memory being read: where it goes, how much of it has
    // arrived, and whether its read has started.
    uint32_t pieceOffset = 0;
    uint32_t pieceBytes = 0;
    uint32_t pieceFilled = 0;
    bool readIssued = false;
    int emptyReads = 0;  // reads in a row that gave nothing
    // Draining after the member's last piece: bytes still to play up to its
    // true end, and the play position last seen.
    bool draining = false;
    int64_t drainBytes = 0;
    uint32_t lastPlayPosition = 0;
    uint32_t pausedFlags = 0;
};

// Power-on state for tests (MasterPaused 0).
void csoundResetToPowerOn();
