/*
 * Measures a stretch of interleaved 16-bit samples: sampleAt picks frame first + k of one channel,
 * soundLevel takes the root mean square and soundPitch counts rising zero crossings. Samples past
 * the recording's end read as 0, so they lower the level.
 */
#include "sound_measure.h"

#include <cmath>

namespace testsupport {

namespace {
// Sample k of the stretch, or 0 past the recording's end.
int sampleAt(const std::vector<int16_t>& samples, size_t first, size_t k, int stride, int channel)
{
    size_t at = (first + k) * size_t(stride) + size_t(channel);
    return at < samples.size() ? samples[at] : 0;
}
}  // namespace

double soundLevel(const std::vector<int16_t>& samples, size_t first, size_t count, int stride, int channel)
{
    // An empty stretch measures 0 rather than dividing by zero.
    if (count == 0)
        return 0;
    double sum = 0;
    for (size_t k = 0; k < count; ++k) {
        double v = sampleAt(samples, first, k, stride, channel);
        sum += v * v;
    }
    return std::sqrt(sum / double(count));
}

double soundPitch(const std::vector<int16_t>& samples, size_t first, size_t count, int stride, int channel,
                  int rate)
{
    // Rising crossings, with a little hysteresis against noise around zero.
    constexpr int kHysteresis = 64;
    long firstCrossing = -1, lastCrossing = -1, crossings = 0;
    bool below = false;
    for (size_t k = 0; k < count; ++k) {
        int v = sampleAt(samples, first, k, stride, channel);
        if (v < -kHysteresis)
            below = true;
        else if (v >= 0 && below) {
            below = false;
            if (firstCrossing < 0)
                firstCrossing = long(k);
            lastCrossing = long(k);
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0;
    // Rising crossings come one period apart: at 48000 Hz, 11 crossings spanning 480 samples give
    // 10 * 48000 / 480 = 1000 Hz. A crossing counts only after a dip below -64.
    return double(crossings - 1) * rate / double(lastCrossing - firstCrossing);
}

}  // namespace testsupport
