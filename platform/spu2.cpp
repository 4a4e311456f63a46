/*
 * Emulates the sound processor's block-transfer playback: remote calls set volumes, copy voice
 * data into a zeroed local memory, and start or stop a loop over a ring in IOP memory. playPairs
 * is the one place sample pairs are produced. Either SDL's audio callback drives it, when a window
 * has an audio device, or a field listener plays 800 pairs per field. All state lives in one
 * never-destroyed Spu2State guarded by spuMutex, and playPairs also holds the IOP lock while it
 * reads the ring. Each played pair can go to the test recording and to the WAV capture.
 */
#include "spu2.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "host.h"
#include "wav_capture.h"
#include "zeroed_memory.h"

namespace {

// Volume at which scaled passes a sample through unchanged.
constexpr int kVolumeUnity = 0x3FFF;
// At 48000 Hz, 800 pairs a field makes 60 fields a second.
constexpr int kPairsPerField = 800;
// Each block holds 256 left samples, then the 256 right samples of the same pairs.
constexpr int kBlockBytes = 1024;
constexpr int kBytesPerPair = 4;
// Pairs gathered before they go to the capture file.
constexpr int kCaptureChunkPairs = 512;

// position stays a multiple of kBytesPerPair below ringBytes: blockTransfer rounds the start down
// and playPairs wraps it to 0.
struct Spu2State {
    bool playing = false;
    IopAddress ring = 0;
    int ringBytes = 0;
    int position = 0;  // byte offset of the next pair in the ring
    int masterLeft[2] = {0, 0};
    int masterRight[2] = {0, 0};
    int inputLeft[2] = {0, 0};
    int inputRight[2] = {0, 0};
    bool recording = false;
    bool failRemoteCalls = false;
    std::vector<int16_t> recorded;
    WavCapture capture;
    ZeroedMemory memory{kSpu2MemoryBytes};
};

Spu2State& spu()
{
    // Never deleted, like the mutex below.
    static Spu2State* state = new Spu2State();
    return *state;
}

// Guards everything above between the main thread and SDL's audio thread.
std::mutex& spuMutex()
{
    // Never destroyed: SDL's audio thread may still take it while the
    // program exits.
    static std::mutex* m = new std::mutex();
    return *m;
}

// 0 while no SDL device is open; sceSdRemoteInit opens one only while this is 0.
SDL_AudioDeviceID audioDevice = 0;

// Integer division truncates toward zero: -100 at volume 8191 gives -819100 / 16383 = -49.
int scaled(int sample, int volume) { return sample * volume / kVolumeUnity; }

int16_t outputSample(int sample, int input, int master0, int master1)
{
    // Input volume, then core 0's master, then core 1's master; each step truncates. The clamp
    // matters only for stored volumes above unity.
    int v = scaled(scaled(scaled(sample, input), master0), master1);
    return int16_t(std::clamp(v, -32768, 32767));
}

// Little-endian, read as signed: bytes FE FF give -2.
int16_t readSample(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }

// Plays `pairs` sample pairs into `out` (interleaved, may be null). Caller
// holds spuMutex.
void playPairs(int pairs, int16_t* out)
{
    Spu2State& s = spu();
    hostIopLock();
    // While stopped, ring is null and every pair is silence, yet silence is still recorded and
    // captured.
    uint8_t* ring = s.playing ? hostIopMemory(s.ring, s.ringBytes) : nullptr;
    int16_t chunk[2 * kCaptureChunkPairs];
    int chunkPairs = 0;
    for (int i = 0; i < pairs; ++i) {
        int16_t left = 0, right = 0;
        if (ring) {
            // Position 3076 gives block 3072 and pair 1: left at 3072 + 2, right at 3072 + 512 +
            // 2.
            int block = s.position & ~(kBlockBytes - 1);
            int pair = (s.position - block) / kBytesPerPair;
            if (pair == 0) {
                // Block transfer feeds core 0's input area one block at a time,
                // alternating between its two halves.
                int half = (block / kBlockBytes) & 1;
                std::memcpy(s.memory.data() + kSpu2InputArea + half * kBlockBytes, ring + block,
                            kBlockBytes);
            }
            left = outputSample(readSample(ring + block + pair * 2), s.inputLeft[0],
                                s.masterLeft[0], s.masterLeft[1]);
            right = outputSample(readSample(ring + block + kBlockBytes / 2 + pair * 2),
                                 s.inputRight[0], s.masterRight[0], s.masterRight[1]);
            s.position += kBytesPerPair;
            if (s.position >= s.ringBytes)
                s.position = 0;
        }
        if (out) {
            out[2 * i] = left;
            out[2 * i + 1] = right;
        }
        if (s.recording) {
            s.recorded.push_back(left);
            s.recorded.push_back(right);
        }
        if (s.capture.isOpen()) {
            chunk[2 * chunkPairs] = left;
            chunk[2 * chunkPairs + 1] = right;
            // Flushing at the last pair leaves nothing buffered between calls, so each append
            // holds at most 512 pairs.
            if (++chunkPairs == kCaptureChunkPairs || i == pairs - 1) {
                s.capture.append(chunk, size_t(2 * chunkPairs));
                chunkPairs = 0;
            }
        }
    }
    hostIopUnlock();
}

void advanceOneField() { hostSpu2Advance(kPairsPerField); }

// SDL asks for `length` bytes of interleaved 16-bit stereo, which is length / 4 pairs.
void audioCallback(void*, Uint8* stream, int length)
{
    // The capture's lines come from here in a window's run.
    static thread_local bool printing = false;
    if (!printing) {
        hostAddPrintingThread();
        printing = true;
    }
    std::lock_guard<std::mutex> guard(spuMutex());
    playPairs(length / kBytesPerPair, reinterpret_cast<int16_t*>(stream));
}

// In a window the SDL audio device pulls the ring in real time; without a
// device the ring is played at the field rate, as headless.
bool openAudioDevice()
{
    // A false result makes sceSdRemoteInit fall back to the field listener.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::printf("SPU2: no audio (%s), playing at the field rate\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    // 48000 Hz, signed 16-bit stereo, the same layout playPairs writes. The callback takes its
    // pair count from the byte length it is given.
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audioCallback;
    SDL_AudioSpec have{};
    audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audioDevice == 0) {
        std::printf("SPU2: no audio device (%s), playing at the field rate\n", SDL_GetError());
        return false;
    }
    // Unpausing starts the callbacks.
    SDL_PauseAudioDevice(audioDevice, 0);
    return true;
}

// The run ends, or carries on in the next program: sound.wav gets its sizes.
void finishCapture()
{
    // The audio thread may be appending to the capture, so the lock is needed.
    std::lock_guard<std::mutex> guard(spuMutex());
    spu().capture.finish();
}

// Matches the signature hostAddCaptureWriter takes; the string goes unused.
void finishCaptureAtEnd(const std::string&) { finishCapture(); }

// The low bit picks the core: 0x981 sets masterLeft[1]. 0x123 masks to 0x122, which matches no
// case, so the result is -1. Values are stored unchecked.
int setParameter(int parameter, int value)
{
    Spu2State& s = spu();
    int core = parameter & 1;
    switch (parameter & ~1) {
    case kSdParamMasterVolumeLeft: s.masterLeft[core] = value; return 0;
    case kSdParamMasterVolumeRight: s.masterRight[core] = value; return 0;
    case kSdParamInputVolumeLeft: s.inputLeft[core] = value; return 0;
    case kSdParamInputVolumeRight: s.inputRight[core] = value; return 0;
    default: return -1;
    }
}

int blockTransfer(int mode, IopAddress buffer, int bytes, IopAddress start)
{
    Spu2State& s = spu();
    // Stopping keeps ring and position, so status still reports the address reached and a restart
    // from it loses nothing.
    if (mode == kSdBlockStop) {
        s.playing = false;
        return s.ring + s.position;
    }
    if (mode != kSdBlockLoopWrite)
        return -1;
    // The ring must hold at least one block and lie wholly in IOP memory, and start must fall
    // inside it.
    if (bytes < kBlockBytes || !hostIopMemory(buffer, bytes) || start < buffer ||
        start >= buffer + bytes)
        return -1;
    s.ring = buffer;
    s.ringBytes = bytes;
    // The start is rounded down to a pair: buffer + 6 gives position 4.
    s.position = (start - buffer) & ~(kBytesPerPair - 1);
    s.playing = true;
    return 0;
}

int voiceTransfer(int mode, IopAddress iopAddress, int spuAddress, int bytes)
{
    // Written as spuAddress > size - bytes so that spuAddress + bytes cannot overflow. bytes is
    // checked first, so the subtraction stays in range.
    if (mode != kSdVoiceWrite || bytes < 0 || spuAddress < 0 ||
        spuAddress > kSpu2MemoryBytes - bytes)
        return -1;
    hostIopLock();
    const uint8_t* source = hostIopMemory(iopAddress, bytes);
    if (source)
        std::memcpy(spu().memory.data() + spuAddress, source, size_t(bytes));
    hostIopUnlock();
    // -1 when the source is outside IOP memory; nothing is copied then.
    return source ? bytes : -1;
}

}  // namespace

int sceSdRemoteInit()
{
    {
        std::lock_guard<std::mutex> guard(spuMutex());
        Spu2State& s = spu();
        if (s.failRemoteCalls)
            return -1;
        const std::string& folder = hostCaptureDir();
        // The capture opens only once per process while a capture folder is set. hostContinuesRun
        // lets it carry on from an earlier program's file.
        if (!folder.empty() && !s.capture.isOpen()) {
            std::string path = folder + "/sound.wav";
            if (!s.capture.open(path, hostContinuesRun()))
                std::printf("SPU2: unable to write %s\n", path.c_str());
        }
    }
    hostAddCaptureWriter(finishCaptureAtEnd);
    hostAddHandOverListener(finishCapture);
    bool device = audioDevice != 0;
    // An audio device is tried only in window video. Without one, the ring advances once per
    // field.
    if (!device && hostVideo() == HostVideo::Window)
        device = openAudioDevice();
    if (!device)
        hostAddFieldListener(advanceOneField);
    return 0;
}

int sceSdRemote(int, int command, int a1, int a2, int a3, int a4, int a5)
{
    std::lock_guard<std::mutex> guard(spuMutex());
    Spu2State& s = spu();
    if (s.failRemoteCalls)
        return -1;
    switch (command) {
    case kSdRemoteInit: return 0;
    case kSdRemoteSetParam: return setParameter(a1, a2);
    case kSdRemoteVoiceTrans: return voiceTransfer(a2, a3, a4, a5);
    case kSdRemoteBlockTrans: return blockTransfer(a2, a3, a4, a5);
    case kSdRemoteBlockTransStatus:
        // Address in the low 24 bits, running flag in bit 24: ring 0x10000 at position 0xC00 while
        // playing gives 0x1010C00.
        return ((s.ring + s.position) & 0xFFFFFF) | (s.playing ? 1 << 24 : 0);
    default: return -1;
    }
}

int sceSdTransToIOP(const void* source, IopAddress destination, int bytes, int)
{
    sceSifDmaData transfer{source, destination, bytes, 0};
    unsigned int id = sceSifSetDma(&transfer, 1);
    // A DMA id of 0 means the transfer was not queued.
    if (id == 0)
        return -1;
    // Spins while sceSifDmaStat(id) is non-negative, then reports the full byte count.
    while (sceSifDmaStat(id) >= 0) {
    }
    return bytes;
}

void hostSpu2PowerOn()
{
    // The device is closed before spuMutex is taken. SDL_CloseAudioDevice waits for a running
    // callback, and that callback needs spuMutex.
    if (audioDevice != 0) {
        SDL_CloseAudioDevice(audioDevice);  // waits for a running callback
        audioDevice = 0;
    }
    std::lock_guard<std::mutex> guard(spuMutex());
    Spu2State& s = spu();
    s.playing = false;
    s.ring = 0;
    s.ringBytes = 0;
    s.position = 0;
    for (int core = 0; core < 2; ++core)
        s.masterLeft[core] = s.masterRight[core] = s.inputLeft[core] = s.inputRight[core] = 0;
    // Finishing writes the capture's sizes before the state is cleared.
    s.capture.finish();
    s.recording = false;
    s.failRemoteCalls = false;
    s.recorded.clear();
    s.memory.zero();
}

void hostSpu2Advance(int pairs)
{
    std::lock_guard<std::mutex> guard(spuMutex());
    playPairs(pairs, nullptr);
}

const uint8_t* hostSpu2Memory() { return spu().memory.data(); }

std::vector<int16_t> hostSpu2Recording()
{
    std::lock_guard<std::mutex> guard(spuMutex());
    // Returns a copy taken under the lock, as the audio thread may be appending.
    return spu().recorded;
}

void hostSpu2FailRemoteCalls(bool fail)
{
    std::lock_guard<std::mutex> guard(spuMutex());
    spu().failRemoteCalls = fail;
}

void hostSpu2KeepRecording(bool on)
{
    std::lock_guard<std::mutex> guard(spuMutex());
    spu().recording = on;
}
