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

enum class WavRead { Loaded, Missing, Refused };

// Reads member `name`. A missing member is Missing without a message; a
// member whose header, rate or sample size cannot be played is Refused
// with one line starting with `player`. A data length beyond the member is
// cut to what the member holds.
WavRead ReadWavMember(const char* player, const char* name, WavMember& out);
