/*
 * Test helpers for the sound path. They mix fields through the emulator, measure pitch by zero
 * crossings, build PCM sample content and archives, and take every sound module to power-on, or to
 * power-on with a disc archive opened.
 */
#include "sound_fixtures.h"

#include "CSound.h"
#include "DFSound.h"
#include "SimpleIO.h"
#include "Sound65.h"
#include "archive.h"
#include "cd.h"
#include "disc.h"
#include "platfile.h"
#include "shell.h"
#include "test_content.h"

namespace soundtest {

Mixed mix(int frames)
{
    // Both channels start as 0x5A5A, so samples the mixer does not write stay nonzero.
    Mixed m{std::vector<int16_t>(size_t(frames), 0x5A5A), std::vector<int16_t>(size_t(frames), 0x5A5A)};
    BraxEmulatorSound(m.left.data(), m.right.data(), frames, 1);
    return m;
}

double zeroCrossingHz(const std::vector<int16_t>& samples, int rate)
{
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0)
            ++crossings;
    // Only rising crossings, from negative to non-negative, count. Example: 10 crossings in 480
    // samples at 48000 Hz gives 1000 Hz; an empty input gives 0.
    return samples.empty() ? 0.0 : crossings * double(rate) / double(samples.size());
}

int nonSilent(const std::vector<int16_t>& samples)
{
    int n = 0;
    for (int16_t s : samples)
        n += s != 0;
    return n;
}

std::vector<uint8_t> pcmBytes(const std::vector<int16_t>& samples)
{
    return testcontent::PcmBytes(samples);
}

std::vector<int16_t> countingSamples(size_t n, int start)
{
    std::vector<int16_t> s(n);
    // Values cycle through 1 to 32767 and are never zero: start 32767 gives 32767, then 1.
    for (size_t i = 0; i < n; ++i)
        s[i] = int16_t(1 + (start - 1 + int(i)) % 32767);
    return s;
}

void addSample(testsupport::ArchiveWriter& archive, const std::string& name,
               const std::vector<int16_t>& samples, int channels, int rate, int bits)
{
    archive.add(name, pcmBytes(samples), channels, rate, bits);
}

void powerOffSound()
{
    sound65ResetToPowerOn();
    csoundResetToPowerOn();
    simpleioResetToPowerOn();
    dfsoundResetToPowerOn();
    archiveResetToPowerOn();
    platfileResetToPowerOn();
    cdResetToPowerOn();
}

// The disc root is set before the archive is written and opened with bin_init, and the volume
// before DFSound::Init.
void powerOnSound(testsupport::TempDisc& disc, const testsupport::ArchiveWriter& archive)
{
    powerOffSound();
    hostSetDiscRoot(disc.path());
    disc.archive("sound.sr", archive);
    bin_init("sound.sr");
    EmulatorVolume = 9;
    DFSound::Init(0);
}

}  // namespace soundtest
