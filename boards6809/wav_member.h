// WAV members of the current resource archive, as the two sample players
// read them: mono PCM with the format chunk at byte 12 and the data chunk
// right after it (or after one more chunk when the format block is 18
// bytes). Chunk tags, the format tag and the channel count are not examined.
#pragma once

#include <cstdint>
#include <vector>

struct WavMember {
    uint32_t rate = 0;
    int bytesPerSample = 0;     // 1 or 2
    std::vector<uint8_t> data;  // sample bytes as stored
};

// Sample data is held in memory whole, so a member's size (up to 2 GiB on a
// sparse archive) must not decide what is taken. Far above any real set:
// 32 MiB is over six minutes of 44100 Hz 16-bit sound, and the console held
// all of its samples in 32 MB with the program. The sum leaves room for a
// clip of the bonus pages in the same program.
constexpr uint32_t kWavMemberMostBytes = 32u << 20;
constexpr uint32_t kWavSamplesMostBytes = 48u << 20;

enum class WavRead { Loaded, Missing, Refused, NoRoom };

// Reads member `name`. A missing member is Missing without a message; a
// member whose header, rate or sample size cannot be played, or whose data
// is over kWavMemberMostBytes, is Refused with one line starting with
// `player`. A data length beyond the member is cut to what the member holds.
// Data that would take the `held` bytes of samples already loaded past
// kWavSamplesMostBytes is NoRoom, without a line: the caller says it once.
WavRead ReadWavMember(const char* player, const char* name, WavMember& out, uint64_t held);
