// Random-image soak: an interpreter or a board runs seeded random memory
// images for many frames, each frame bounded in time; a frame that does not
// return within the bound, a crash or a sanitizer report fails the run.
//
// A soak program lists its subjects (one per interpreter, mode or board) and
// calls soakMain:
//   soak-NAME SUBJECT [--seeds N] [--first-seed S] [--frames F] [--frame-seconds T]
// Each seed powers the subject on with a fresh image made from the seed, then
// runs F frames. The subject names, seeds and frame of a failure are printed,
// so a seed can be rerun alone with --first-seed S --seeds 1.
#pragma once
#include <cstddef>
#include <cstdint>

// The random numbers of one seed (xorshift: the same seed, the same image).
class SoakRandom {
public:
    explicit SoakRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    uint32_t below(uint32_t n) { return n ? uint32_t(next() % n) : 0; }
    void fill(uint8_t* bytes, size_t size);

private:
    uint64_t state_;
};

struct SoakSubject {
    const char* name;
    // Power-on with a random image; the generator stays the subject's for
    // the frames of this seed.
    void (*powerOn)(SoakRandom& random);
    // One emulated frame (what a program's main loop runs per field).
    void (*frame)(SoakRandom& random);
};

int soakMain(int argc, char** argv, const SoakSubject* subjects, size_t count);
