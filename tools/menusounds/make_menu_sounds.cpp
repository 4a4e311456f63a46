// make-menu-sounds OUTDIR: synthesises the front end's nine menu sounds and
// writes them as WAVE images (16-bit mono PCM at 44100 Hz, a 44-byte header)
// into two C++ sources:
//   OUTDIR/menu_sounds_data.cpp  the eight sounds every program carries
//   OUTDIR/vivud_sound_data.cpp  VIVUD's bonus-page music
// Each image has the size of the recording it stands for; the looped musics
// are built from whole notes that end in silence, so their loops are seamless.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kHeaderBytes = 44;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;  // -1 .. 1

double note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Adds a tone starting at `start` seconds: `partials` pairs of (frequency
// ratio, level), an attack of `attack` seconds and an exponential decay with
// time constant `decay`, cut off (with a short fade) after `length` seconds.
struct Tone {
    double start = 0, frequency = 440, level = 0.3, attack = 0.004, decay = 0.2, length = 1.0;
    double glide = 0;  // frequency change per second, as a ratio
    std::vector<std::pair<double, double>> partials = {{1.0, 1.0}};
};

void add(Samples& out, const Tone& t)
{
    const int first = int(t.start * kRate);
    const int count = int(t.length * kRate);
    const double fade = 0.01;
    double phase[8] = {};
    for (int i = 0; i < count && first + i < int(out.size()); ++i) {
        double time = double(i) / kRate;
        double envelope = std::min(1.0, time / t.attack) * std::exp(-time / t.decay);
        double tail = t.length - time;
        if (tail < fade)
            envelope *= tail / fade;
        double frequency = t.frequency * (1.0 + t.glide * time);
        double v = 0;
        for (size_t p = 0; p < t.partials.size() && p < 8; ++p) {
            phase[p] += 2 * kPi * frequency * t.partials[p].first / kRate;
            v += t.partials[p].second * std::sin(phase[p]);
        }
        out[size_t(first + i)] += t.level * envelope * v;
    }
}

Samples silence(int bytes) { return Samples(size_t(bytes - kHeaderBytes) / 2, 0.0); }

const std::vector<std::pair<double, double>> kBell = {{1.0, 1.0}, {2.76, 0.35}, {5.4, 0.12}};
const std::vector<std::pair<double, double>> kPluck = {{1.0, 1.0}, {2.0, 0.4}, {3.0, 0.15}};
const std::vector<std::pair<double, double>> kHollow = {{1.0, 1.0}, {3.0, 0.3}, {5.0, 0.12}};

Samples flare(int bytes)
{
    Samples s = silence(bytes);
    // A rising shimmer: a gliding tone and its octave.
    add(s, Tone{0.0, note(-9), 0.28, 0.08, 0.35, 0.74, 2.2, {{1.0, 1.0}, {2.0, 0.5}}});
    for (int i = 0; i < 4; ++i)
        add(s, Tone{0.06 * i, note(3 + 4 * i), 0.14, 0.005, 0.22, 0.68 - 0.06 * i, 0, kBell});
    return s;
}

Samples tick(int bytes)
{
    Samples s = silence(bytes);
    add(s, Tone{0.0, note(19), 0.5, 0.002, 0.04, 0.2, 0, {{1.0, 1.0}, {2.0, 0.15}}});
    return s;
}

Samples tock(int bytes)
{
    Samples s = silence(bytes);
    add(s, Tone{0.0, note(12), 0.5, 0.002, 0.06, 0.22, -0.4, {{1.0, 1.0}, {3.0, 0.1}}});
    return s;
}

Samples back(int bytes)
{
    Samples s = silence(bytes);
    add(s, Tone{0.0, note(10), 0.32, 0.004, 0.08, 0.12, 0, kHollow});
    add(s, Tone{0.11, note(3), 0.32, 0.004, 0.1, 0.21, 0, kHollow});
    return s;
}

Samples chime(int bytes)
{
    Samples s = silence(bytes);
    const int chord[] = {15, 19, 22, 27};  // C, E, G, C above A4
    for (int i = 0; i < 4; ++i)
        add(s, Tone{0.055 * i, note(chord[i]), 0.18, 0.003, 0.3, 1.0 - 0.055 * i, 0, kBell});
    return s;
}

Samples refusal(int bytes)
{
    Samples s = silence(bytes);
    const std::vector<std::pair<double, double>> buzz = {{1.0, 1.0}, {3.0, 0.33}, {5.0, 0.2}, {7.0, 0.14}};
    add(s, Tone{0.0, note(-24), 0.3, 0.004, 0.5, 0.12, 0, buzz});
    add(s, Tone{0.17, note(-25), 0.3, 0.004, 0.5, 0.15, 0, buzz});
    return s;
}

Samples loading(int bytes)
{
    Samples s = silence(bytes);
    const int chord[] = {-9, -5, -2, 3};
    for (int i = 0; i < 4; ++i)
        add(s, Tone{0.04 * i, note(chord[i]), 0.14, 0.18, 0.3, 0.74 - 0.04 * i, 0, kHollow});
    return s;
}

// A looped tune: `steps` equal notes over the image; each step plays its
// melody note (semitones from A4; 99 = rest) over its bass note.
Samples tune(int bytes, const std::vector<int>& melody, const std::vector<int>& bass, double level)
{
    Samples s = silence(bytes);
    const double step = double(s.size()) / kRate / double(melody.size());
    const size_t stepsPerBass = melody.size() / bass.size();
    for (size_t i = 0; i < melody.size(); ++i) {
        if (melody[i] != 99)
            add(s, Tone{step * double(i), note(melody[i]), level, 0.006, step * 0.45, step * 0.97, 0, kPluck});
        if (i % 2 == 0)
            add(s, Tone{step * double(i), note(bass[i / stepsPerBass % bass.size()]), level * 0.8, 0.02, step * 0.9,
                        step * 1.94, 0, kHollow});
    }
    return s;
}

std::vector<uint8_t> waveImage(const Samples& samples)
{
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    auto text = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    text("RIFF");
    put(36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2);          // PCM
    put(1, 2);          // mono
    put(kRate, 4);
    put(kRate * 2, 4);  // bytes a second
    put(2, 2);          // bytes a sample
    put(16, 2);         // bits a sample
    text("data");
    put(dataBytes, 4);
    for (double v : samples) {
        long sample = std::lround(std::max(-1.0, std::min(1.0, v)) * 32767.0);
        put(uint32_t(int16_t(sample)), 2);
    }
    return out;
}

struct Image {
    const char* name;
    int bytes;
    std::function<Samples(int)> make;
};

bool writeSource(const std::string& path, const std::vector<Image>& images)
{
    std::ofstream out(path);
    out << "// Generated by make-menu-sounds (tools/menusounds): synthesised menu sounds.\n"
           "#include \"menu_sounds.h\"\n";
    for (const Image& image : images) {
        std::vector<uint8_t> bytes = waveImage(image.make(image.bytes));
        if (int(bytes.size()) != image.bytes) {
            std::fprintf(stderr, "make-menu-sounds: %s came out %zu bytes\n", image.name, bytes.size());
            return false;
        }
        out << "\nconst int32_t " << image.name << "Bytes = " << bytes.size() << ";\n";
        out << "const uint8_t " << image.name << "[" << bytes.size() << "] = {";
        for (size_t i = 0; i < bytes.size(); ++i)
            out << (i % 24 ? "" : "\n") << int(bytes[i]) << ',';
        out << "\n};\n";
    }
    return bool(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-menu-sounds OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Menu music: a bright arpeggio over C, A minor, F and G.
    const std::vector<int> menuMelody = {3, 7, 10, 15, 0, 3, 7, 12, -4, 0, 3, 8, -2, 2, 5, 10};
    const std::vector<int> menuBass = {-21, -24, -28, -26};
    // Bonus-page music: a slower tune in D minor.
    const std::vector<int> bonusMelody = {5, 99, 8, 12, 10, 8, 5, 99, 3, 99, 5, 7, 8, 99, 0, 99,
                                          5, 99, 8, 12, 15, 12, 10, 8, 7, 8, 10, 7, 5, 99, 99, 99};
    const std::vector<int> bonusBass = {-19, -19, -26, -26, -23, -23, -19, -14};
    const std::vector<Image> common = {
        {"MenuSoundFlare", 66436, flare},
        {"MenuSoundBG", 184828, [&](int b) { return tune(b, menuMelody, menuBass, 0.24); }},
        {"MenuSoundTextNav", 23670, tick},
        {"MenuSoundIconNav", 22364, tock},
        {"MenuSoundTextCancel", 29390, back},
        {"MenuSoundTextAccept", 95866, chime},
        {"MenuSoundError", 30302, refusal},
        {"LoadingWaitSound", 66436, loading},
    };
    const std::vector<Image> vivud = {
        {"VivudSoundBG", 369518, [&](int b) { return tune(b, bonusMelody, bonusBass, 0.22); }},
    };
    if (!writeSource(dir + "/menu_sounds_data.cpp", common) || !writeSource(dir + "/vivud_sound_data.cpp", vivud)) {
        std::fprintf(stderr, "make-menu-sounds: unable to write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
