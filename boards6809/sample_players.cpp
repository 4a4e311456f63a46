// Sample players of Frane2's second sound board and of Skelmor's sound board.
#include "sample_players.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "archive.h"
#include "wav_member.h"

// While this is 0, startTrack starts no music track. ResetSamplePlayers clears it.
int EmulatorMusicEnable;
Frane2Channels frane2;
const uint8_t* Frane2Sample[256];
// The read mode of each Frane2 code, 0 to 5. Odd modes hold 16-bit values, even modes 8-bit
// values.
uint8_t Frane2SampleMode[256];
uint32_t Frane2SampleLen[256];
const uint8_t* SkelmorSample[256];
uint32_t SkelmorSampleMode[256];
uint32_t SkelmorSampleLen[256];
uint32_t SkelmorSamplePos[256];
uint8_t SkelmorSampleList[256];

// Music levels for commands 96 to 114, as multipliers over 256. 256 plays at full level.
const uint16_t VolumeMap[19] = {256, 243, 230, 208, 187, 169, 152, 137, 124, 111,
                                100, 82,  54,  37,  21,  12,  7,   4,   2};

namespace {

// Expands inclusive ranges into N codes, so N must equal their total count. Frane2's ranges give 4
// + 8 + 16 + 35 = 63. Fewer leaves zero codes at the end.
template <size_t N>
constexpr std::array<uint8_t, N> codeList(std::initializer_list<std::pair<int, int>> ranges)
{
    std::array<uint8_t, N> codes{};
    size_t n = 0;
    for (auto [first, last] : ranges)
        for (int c = first; c <= last; ++c)
            codes[n++] = uint8_t(c);
    return codes;
}

}  // namespace

const std::array<uint8_t, 63> FraneSoundArray = codeList<63>({{0x01, 0x04}, {0x10, 0x17}, {0x30, 0x3F}, {0x80, 0xA2}});
const std::array<uint8_t, 85> SkelmorSoundArray = codeList<85>({{0x08, 0x08},
                                             {0x10, 0x1B},
                                             {0x1D, 0x1F},
                                             {0x22, 0x34},
                                             {0x36, 0x37},
                                             {0x3A, 0x4C},
                                             {0x4E, 0x54},
                                             {0x5B, 0x6C},
                                             {0x6F, 0x72}});

namespace {

// The sample bytes behind the tables' references; kept for the program's life.
std::vector<uint8_t> frane2Data[256];
// Frane2Sample and SkelmorSample point into these vectors. Unloading replaces a vector and clears
// its pointer in the same step.
std::vector<uint8_t> skelmorData[256];

// Sample bytes both players hold.
uint64_t heldSampleBytes()
{
    // ReadWavMember is given this running total, and measures each new member against
    // kWavSamplesMostBytes with it.
    uint64_t held = 0;
    for (int code = 0; code < 256; ++code)
        held += frane2Data[code].size() + skelmorData[code].size();
    return held;
}

// Loads each code of `codes` that is not loaded yet; `accept` turns a read
// member into the code's table entries or refuses it (false). A loaded
// code's reference points at its bytes in `storage`.
template <size_t N, class Accept>
void loadCodes(const char* player, const char* archive, const std::array<uint8_t, N>& codes,
               const char* nameFormat, const uint8_t** loaded, std::vector<uint8_t>* storage, Accept accept)
{
    // bin_init selects the archive that later members are read from.
    if (bin_init(archive) < 0)
        return;  // the archive layer's line said why: no samples loaded
    bool noRoomSaid = false;
    for (uint8_t code : codes) {
        // Codes already loaded are skipped, so a later call loads only what is still missing.
        if (loaded[code])
            continue;
        char name[16];
        std::snprintf(name, sizeof name, nameFormat, code);
        WavMember member;
        const WavRead read = ReadWavMember(player, name, member, heldSampleBytes());
        if (read == WavRead::NoRoom && !noRoomSaid) {
            std::printf("%s, %s: the samples loaded would pass %u MiB; it and the others that do not fit are "
                        "not loaded\n",
                        player, name, unsigned(kWavSamplesMostBytes >> 20));
            // The message prints once per call. The loop goes on, so a later, smaller member can
            // still load.
            noRoomSaid = true;
        }
        if (read != WavRead::Loaded)
            continue;
        if (member.data.empty()) {
            std::printf("%s, %s: no sample data, not loaded\n", player, name);
            continue;
        }
        if (!accept(code, member)) {
            std::printf("%s, %s: %u Hz, %d bits cannot be played, not loaded\n", player, name,
                        unsigned(member.rate), member.bytesPerSample * 8);
            continue;
        }
        // The bytes move into storage first; the reference then points at the stored vector's
        // buffer.
        storage[code] = std::move(member.data);
        loaded[code] = storage[code].data();
    }
}

// Source value index of output position p in read mode m.
constexpr uint32_t frane2Divisor(int mode) { return mode < 2 ? 4 : mode < 4 ? 2 : 1; }

int frane2Value(int code, uint32_t position)
{
    const int mode = Frane2SampleMode[code];
    const std::vector<uint8_t>& data = frane2Data[code];
    const uint32_t index = position / frane2Divisor(mode);
    // Both widths come out near ±8192. A 16-bit -32768 >> 2 gives -8192, and an 8-bit 0 gives (0 -
    // 128) x 64 = -8192. Mode 0 at position 9 reads value 9 / 4 = 2. Reads past the data give 0.
    if (mode & 1) {
        if (size_t(index) * 2 + 1 >= data.size())
            return 0;
        return int16_t(data[index * 2] | data[index * 2 + 1] << 8) >> 2;
    }
    if (index >= data.size())
        return 0;
    return (int(data[index]) - 128) * 64;
}

// Code 0 marks a silent channel, so it never counts as loaded.
bool frane2Loaded(int code) { return code > 0 && code < 256 && Frane2Sample[code] != nullptr; }

// The next value of an effect channel; the channel falls silent at its end.
int effect(int& code, int& position)
{
    const int value = frane2Value(code, uint32_t(position));
    if (uint32_t(++position) >= Frane2SampleLen[code])
        code = 0;
    return value;
}

void startEffect(int& channel, int& position, int command)
{
    // An unloaded command still restarts the position and silences the channel.
    channel = frane2Loaded(command) ? command : 0;
    position = 0;
}

void startTrack(int track)
{
    // A refused track also drops any track queued behind the current one.
    if (!frane2Loaded(track) || !EmulatorMusicEnable) {
        frane2.newmusic = 0;
        return;
    }
    // With nothing playing the track starts at once. Otherwise it waits in newmusic for the next
    // bar boundary in Frane2SoundSample.
    if (frane2.music == 0) {
        frane2.music = track;
        frane2.musicPos = 0;
    } else {
        frane2.newmusic = track;
    }
}

// What follows a music track at its end.
void trackEnded()
{
    const int track = frane2.music;
    if (track == 1) {
        // A track 1 shorter than its loop point starts over.
        const uint32_t loop = kFrane2Track1Loop;
        frane2.musicPos = loop < Frane2SampleLen[1] ? int(loop) : 0;
    } else if (track >= 2 && track <= 4) {
        frane2.musicPos = 0;
    } else if (track >= 16 && track <= 23) {
        // Tracks 16 to 23 go on to track (track & 3) + 1: 18 goes to 3, 23 to 4.
        const int next = (track & 3) + 1;
        frane2.music = frane2Loaded(next) ? next : 0;
        frane2.musicPos = 0;
    } else {
        frane2.music = 0;
    }
}

bool skelmorActive(int code)
{
    // The active codes form a singly linked list through SkelmorSampleList. Entry 0 is the head,
    // each entry holds the next code, and 0 ends the list.
    for (int c = SkelmorSampleList[0]; c != 0; c = SkelmorSampleList[c])
        if (c == code)
            return true;
    return false;
}

}  // namespace

void ResetSamplePlayers()
{
    EmulatorMusicEnable = 0;
    frane2 = Frane2Channels{};
    UnloadFrane2Sounds();
    UnloadSkelmorSounds();
    std::fill(std::begin(SkelmorSamplePos), std::end(SkelmorSamplePos), 0u);
    std::fill(std::begin(SkelmorSampleList), std::end(SkelmorSampleList), 0);
}

// ---- Frane2 ----------------------------------------------------------------

void LoadFrane2Sounds()
{
    loadCodes("Frane2 samples", "frane2.sr", FraneSoundArray, "%X.WAV", Frane2Sample, frane2Data,
              [](uint8_t code, const WavMember& m) {
                  // Modes 0-5: 11025, 22050 or 44100 Hz at 8 or 16 bits.
                  const uint32_t mode = (m.rate / 22050) * 2 + uint32_t(m.bytesPerSample) - 1;
                  if (mode > 5)
                      return false;
                  const uint64_t samples = m.data.size() / uint32_t(m.bytesPerSample);
                  // Never longer than the mode reader finds values for.
                  const uint64_t length = std::min<uint64_t>(uint64_t(48000 / m.rate) * samples,
                                                             samples * frane2Divisor(int(mode)));
                  Frane2SampleMode[code] = uint8_t(mode);
                  Frane2SampleLen[code] = uint32_t(length);
                  return true;
              });
}

void StopFrane2Sounds() { frane2.music = frane2.yamaha = frane2.cvsd = 0; }

void EmulatorFrane2Music(int command)
{
    if (command == 0) {
        StopFrane2Sounds();
    } else if (command >= 1 && command <= 47) {
        startTrack(command);
    } else if (command >= 64 && command <= 67) {
        startTrack(command - 63);
    } else if (command >= 96 && command <= 114) {
        if (frane2.music != 0)
            frane2.musicVol = VolumeMap[command - 96];
    } else if ((command >= 48 && command <= 63) || command == 136 || command == 137 || command == 153) {
        // Commands 136, 137 and 153 lie inside 128 to 162. This branch comes first, so they go to
        // the CVSD channel.
        startEffect(frane2.cvsd, frane2.cvsdPos, command);
    } else if (command >= 128 && command <= 162) {
        startEffect(frane2.yamaha, frane2.yamahaPos, command);
    }
}

int Frane2SoundSample()
{
    int sum = 0;
    if (frane2.music != 0) {
        // With musicVol at 256, as VolumeMap's first entry, the value passes unchanged. At 128 it
        // is halved.
        sum = (frane2Value(frane2.music, uint32_t(frane2.musicPos)) * frane2.musicVol) >> 8;
        ++frane2.musicPos;
        // Positions are counted from the track's start, so a queued track waits until musicPos is
        // a multiple of kFrane2Bar.
        if (frane2.newmusic != 0 && frane2.musicPos % kFrane2Bar == 0) {
            frane2.music = frane2Loaded(frane2.newmusic) ? frane2.newmusic : 0;
            frane2.musicPos = 0;
            frane2.newmusic = 0;
        }
        // This runs after a possible switch, so it tests the new track's length.
        if (frane2.music != 0 && uint32_t(frane2.musicPos) >= Frane2SampleLen[frane2.music])
            trackEnded();
    }
    if (frane2.cvsd != 0)
        sum += effect(frane2.cvsd, frane2.cvsdPos);
    if (frane2.yamaha != 0)
        sum += effect(frane2.yamaha, frane2.yamahaPos);
    // Each channel stays within about ±8192 while musicVol is at most 256. Three together reach at
    // most 24576, which fits 16 bits.
    return int16_t(sum);
}

void UnloadFrane2Sounds()
{
    for (int c = 0; c < 256; ++c) {
        // Assigning an empty vector releases the bytes held for the code.
        frane2Data[c] = std::vector<uint8_t>();
        Frane2Sample[c] = nullptr;
        Frane2SampleMode[c] = 0;
        Frane2SampleLen[c] = 0;
    }
}

// ---- Skelmor ---------------------------------------------------------------

void LoadSkelmorSounds()
{
    loadCodes("Skelmor samples", "skelmor.sr", SkelmorSoundArray, "sklm_%02x.wav", SkelmorSample, skelmorData,
              [](uint8_t code, const WavMember& m) {
                  // Read as 16-bit values repeated 48000 / rate times.
                  if (m.bytesPerSample != 2 || m.rate > 48000)
                      return false;
                  // The repeat factor: 16000 Hz gives 3, 48000 Hz gives 1. Rates above 48000 are
                  // refused because SkelmorSynthByte divides by this factor, which would be 0.
                  SkelmorSampleMode[code] = 48000 / m.rate;
                  SkelmorSampleLen[code] = uint32_t(uint64_t(SkelmorSampleMode[code]) * (m.data.size() / 2));
                  return true;
              });
}

// Clearing the head empties the list. Stale links in other entries are overwritten when a code is
// pushed again.
void StopSkelmorSounds() { SkelmorSampleList[0] = 0; }

void StopSkelmorSound(int code)
{
    // previous starts at 0, so removing the head rewrites entry 0.
    for (int previous = 0, c = SkelmorSampleList[0]; c != 0; previous = c, c = SkelmorSampleList[c]) {
        if (c == code) {
            SkelmorSampleList[previous] = SkelmorSampleList[c];
            return;
        }
    }
}

void SkelmorSoundCommand(uint8_t command)
{
    struct Stops {
        int command;
        std::initializer_list<int> codes;
    };
    static const Stops kStops[] = {
        {1, {0x10}},
        {2, {0x11}},
        {3, {0x19}},
        {4, {0x14, 0x15, 0x16, 0x17, 0x18, 0x56, 0x57, 0x58, 0x59, 0x5A}},
        {5, {0x12, 0x1A}},
        {6, {0x13}},
        {9, {0x1B, 0x6E}},
        {0x38, {0x37, 0x55}},
        {0x4D, {0x37, 0x55}},
        {0x6D, {0x6C}},
    };
    if (command == 0) {
        StopSkelmorSounds();
        return;
    }
    // A command with stops silences its codes and starts no sample.
    for (const Stops& s : kStops) {
        if (s.command == command) {
            for (int code : s.codes)
                StopSkelmorSound(code);
            return;
        }
    }
    // A code already in the list restarts without a second insertion, which would put a loop in
    // the list.
    if (skelmorActive(command)) {
        SkelmorSamplePos[command] = 0;
    } else if (SkelmorSample[command]) {
        SkelmorSamplePos[command] = 0;
        // New samples are pushed at the head of the list.
        SkelmorSampleList[command] = SkelmorSampleList[0];
        SkelmorSampleList[0] = uint8_t(command);
    }
}

int SkelmorSynthByte()
{
    int sum = 0;
    int previous = 0;
    for (int c = SkelmorSampleList[0]; c != 0;) {
        const uint32_t index = SkelmorSamplePos[c] / SkelmorSampleMode[c];
        const uint8_t* data = SkelmorSample[c];
        // Each value is halved so that two full-scale samples sum within 16 bits. More than that
        // is clamped below.
        sum += int16_t(data[index * 2] | data[index * 2 + 1] << 8) >> 1;
        const int next = SkelmorSampleList[c];
        // A finished code is unlinked while previous stays put, so the next removal patches the
        // right predecessor.
        if (++SkelmorSamplePos[c] >= SkelmorSampleLen[c])
            SkelmorSampleList[previous] = uint8_t(next);  // leaves the list; its predecessor stays
        else
            previous = c;
        c = next;
    }
    return std::clamp(sum, -32768, 32767);
}

void UnloadSkelmorSounds()
{
    for (int c = 0; c < 256; ++c) {
        skelmorData[c] = std::vector<uint8_t>();
        SkelmorSample[c] = nullptr;
        SkelmorSampleMode[c] = 0;
        SkelmorSampleLen[c] = 0;
    }
    // Emptying the list keeps SkelmorSynthByte from reading any sample whose bytes were just
    // released.
    StopSkelmorSounds();
}
