/*
 * Builds a mono PCM RIFF WAV image in memory, encoding the samples first so the data size is known
 * before the headers.
 */
#include "wav_writer.h"

#include <cmath>
#include <string>

namespace testsupport {

namespace {
void text(std::vector<uint8_t>& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }
void le(std::vector<uint8_t>& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
}  // namespace

std::vector<uint8_t> wavBytes(uint32_t rate, int bits, const std::vector<int16_t>& samples, bool extendedFormat)
{
    std::vector<uint8_t> data;
    for (int16_t s : samples) {
        // 8-bit WAV is unsigned: -32768 becomes 0, 0 becomes 128, and 32767 becomes 255.
        if (bits == 8)
            data.push_back(uint8_t((s >> 8) + 128));
        else
            le(data, uint16_t(s), 2);
    }
    const uint32_t formatSize = extendedFormat ? 18 : 16;
    std::vector<uint8_t> out;
    text(out, "RIFF");
    // Counts the bytes after this field: 100 16-bit samples without the extended format give
    // 4+8+16+8+200 = 236.
    le(out, uint32_t(4 + 8 + formatSize + (extendedFormat ? 12 : 0) + 8 + data.size()), 4);
    text(out, "WAVEfmt ");
    le(out, formatSize, 4);
    le(out, 1, 2);  // PCM
    le(out, 1, 2);  // mono
    le(out, rate, 4);
    le(out, rate * uint32_t(bits / 8), 4);
    le(out, uint32_t(bits / 8), 2);
    le(out, uint32_t(bits), 2);
    if (extendedFormat) {
        // Zero extension size, then a fact chunk carrying the sample count.
        le(out, 0, 2);
        text(out, "fact");
        le(out, 4, 4);
        le(out, uint32_t(samples.size()), 4);
    }
    text(out, "data");
    le(out, uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<int16_t> squareWave(uint32_t rate, double frequency, int amplitude, int count)
{
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[size_t(i)] = int16_t(std::fmod(i * frequency / rate, 1.0) < 0.5 ? amplitude : -amplitude);
    return samples;
}

}  // namespace testsupport
