/*
 * Mixes the nine built-in menu sounds into the PCM output. SetMenuSound maps an image pointer to
 * its channel, finds the samples with FindMenuSoundData and arms the channel. MenuSynthByte
 * advances every playing channel by one sample per call, and EmulatorMenuSound calls it once per
 * output sample, so only mixing moves the channels' positions.
 */
#include "menu_sounds.h"

#include <algorithm>
#include <cstring>

#include "shell.h"

const uint8_t* const MenuSample[kMenuSoundChannels] = {
    MenuSoundFlare,      MenuSoundBG,         MenuSoundTextNav,
    MenuSoundIconNav,    MenuSoundTextCancel, MenuSoundTextAccept,
    MenuSoundError,      LoadingWaitSound,    VivudSoundBG};

MenuSoundChannel MenuSound[kMenuSoundChannels];

namespace {

// The identifier of the "data" chunk must start within this many bytes.
constexpr int32_t kDataSearchBytes = 64;
constexpr int32_t kChunkHeaderBytes = 8;

// Each image's byte count, in the same channel order as MenuSample.
const int32_t* const kImageBytes[kMenuSoundChannels] = {
    &MenuSoundFlareBytes,      &MenuSoundBGBytes,         &MenuSoundTextNavBytes,
    &MenuSoundIconNavBytes,    &MenuSoundTextCancelBytes, &MenuSoundTextAcceptBytes,
    &MenuSoundErrorBytes,      &LoadingWaitSoundBytes,    &VivudSoundBGBytes};

int16_t sampleAt(const uint8_t* data, int32_t index)
{
    return int16_t(uint16_t(data[2 * index] | data[2 * index + 1] << 8));
}

}  // namespace

bool FindMenuSoundData(const uint8_t* image, int32_t bytes, int32_t& sampleOffset, int32_t& samples)
{
    if (!image)
        return false;
    // Only as far as the image goes: a placeholder is a single byte.
    for (int32_t at = 0; at < kDataSearchBytes && at + kChunkHeaderBytes <= bytes; ++at) {
        if (std::memcmp(image + at, "data", 4) != 0)
            continue;
        const uint8_t* n = image + at + 4;
        uint32_t length = uint32_t(n[0]) | uint32_t(n[1]) << 8 | uint32_t(n[2]) << 16 | uint32_t(n[3]) << 24;
        // Samples start after the 8-byte header. A claim of 0xFFFFFFFF over 10 sample bytes gives
        // min(0x7FFFFFFF, 5) = 5 samples, and 7 bytes give 3.
        sampleOffset = at + kChunkHeaderBytes;
        // The length is the image's own claim: never play past its end.
        samples = int32_t(std::min<uint32_t>(length >> 1, uint32_t(bytes - sampleOffset) / 2));
        return true;
    }
    return false;
}

void SetMenuSound(const uint8_t* image, int on, int loop)
{
    int channel = 0;
    // Channels are matched by pointer identity, so a copy of an image is ignored.
    while (channel < kMenuSoundChannels && MenuSample[channel] != image)
        ++channel;
    if (channel == kMenuSoundChannels)
        return;
    MenuSoundChannel& c = MenuSound[channel];
    if (!on) {
        c.playing = 0;
        return;
    }
    // Only a looped request leaves a playing channel alone; a one-shot request restarts it from
    // sample 0.
    if (loop && c.playing)
        return;
    int32_t offset = 0, samples = 0;
    // An image with no usable samples leaves the channel as it was.
    if (!FindMenuSoundData(image, *kImageBytes[channel], offset, samples) || samples == 0)
        return;
    c.length = samples;
    c.data = image + offset;
    c.playing = 1;
    c.loop = loop;
    c.position = 0;
}

int16_t MenuSynthByte()
{
    int sum = 0;
    for (MenuSoundChannel& c : MenuSound) {
        if (!c.playing)
            continue;
        // Halving before summing keeps two full-scale channels in range; the shift rounds down, so
        // -3 gives -2.
        sum += sampleAt(c.data, c.position) >> 1;
        if (++c.position >= c.length) {
            c.position = 0;
            if (!c.loop)
                c.playing = 0;
        }
    }
    return int16_t(std::clamp(sum, -32768, 32767));
}

void EmulatorMenuSound(int, int16_t* left, int16_t* right, int count, int stride)
{
    for (int i = 0; i < count; ++i) {
        // Volume 9 passes the mix unchanged and 0 silences it; at volume 5 a mix of 1000 gives
        // 555. The game argument is not read.
        int16_t v = int16_t(MenuSynthByte() * EmulatorVolume / 9);
        left[i * stride] = v;
        right[i * stride] = v;
    }
}

int QueryMenuSoundsPlaying()
{
    for (int i = 0; i < kMenuSoundChannels; ++i)
        if (MenuSound[i].playing && !MenuSound[i].loop)
            return i + 1;
    return 0;
}

int UseMenuSoundInGame()
{
    return EmulationPaused != 0 || QueryMenuSoundsPlaying() != 0 ? 1 : 0;
}

void StopMenuSounds()
{
    // Positions stay where they are; the next start resets them.
    for (MenuSoundChannel& c : MenuSound)
        c.playing = 0;
}

void MenuSoundsPowerOn()
{
    std::memset(MenuSound, 0, sizeof MenuSound);
}
