// sound.wav of a capture: 16-bit stereo 48000 Hz PCM written to its file as
// the sound plays, so a run of any length keeps only a small buffer in memory.
// The header's sizes are fixed up when the capture is finished (the run ends,
// or hands over to the next program of the run, which carries on appending).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class WavCapture {
public:
    WavCapture() = default;
    ~WavCapture() { finish(); }
    WavCapture(const WavCapture&) = delete;
    WavCapture& operator=(const WavCapture&) = delete;

    // Starts writing `path`. With `carryOn`, a file that an earlier program of
    // the run left (with this format) is appended to; otherwise, or when the
    // file is missing or not such a file, a new one is started in its place
    // (a link at the name is replaced, never written through). False when
    // the file cannot be written.
    bool open(const std::string& path, bool carryOn);
    bool isOpen() const { return file_ != nullptr; }
    // Appends interleaved left, right values. A WAV file's sizes are 32-bit:
    // beyond some six hours the capture stops growing, with one message.
    void append(const int16_t* values, size_t count);
    // Fixes up the header and closes the file; false when that failed.
    bool finish();

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    uint64_t dataBytes_ = 0;
    bool full_ = false;
};
