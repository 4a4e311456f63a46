/*
 * Builds the shared environment for the 6809 board tests. SetUp resets each unit to power-on and
 * points the host at a temporary disc. It then stores an archive of the test images of games 0 to
 * 8 on that disc as main.sr; the archive is built once per process. switchTo loads one game
 * through the game switch's calls. Each pass appends that pass's sound to left and right and draws
 * into the surface. pictureHash and MeasureTone turn the picture and the samples into numbers for
 * tests to compare.
 */
#include "board_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "archive.h"
#include "archive_writer.h"
#include "boards6809.h"
#include "boardsz80.h"
#include "cd.h"
#include "cpu6800.h"
#include "cpu6809.h"
#include "disc.h"
#include "frontend_power.h"
#include "game_interface.h"
#include "game_table.h"
#include "host_testing.h"
#include "machine_memory.h"
#include "menu_catalogue.h"
#include "platfile.h"
#include "program.h"
#include "png_file.h"
#include "shell.h"
#include "test_programs.h"
#include "video.h"

// The tests act as VESKAL.
ProgramProfile thisProgram = {"VESKAL", kMenuGame, false, true};
ProgramTable elfNames = MakeProgramTable(kVeskalGames);

namespace boardtest {

namespace {
// The loader zero-fills what a member leaves of its buffer, so the test
// archive stores the images without their trailing zeros, down to the bytes
// the board reads (a member shorter than those is reported as short).
std::vector<uint8_t> withoutTrailingZeros(std::vector<uint8_t> bytes, size_t keep)
{
    // Trimming stops at keep bytes even when those are zero: a 16-byte image of 10 data bytes and
    // 6 zeros with keep 12 pops four bytes and ends at 12.
    while (bytes.size() > keep && bytes.back() == 0)
        bytes.pop_back();
    return bytes;
}
}  // namespace

const testsupport::ArchiveWriter& TestProgramArchive()
{
    // The lambda fills a function-local static, so the archive is built on the first call and the
    // same object is returned to every later caller.
    static const testsupport::ArchiveWriter archive = [] {
        testsupport::ArchiveWriter writer;
        for (int g = 0; g < 9; ++g) {
            const testprograms::GameImages images = testprograms::BuildGameImages(g);
            // Main images are trimmed down to MainROMBytes[g]; sound images go in whole.
            writer.add(MainROMFile[g], withoutTrailingZeros(images.main, size_t(MainROMBytes[g])));
            if (g != 8)  // game 8 shares game 3's sound member
                writer.add(SoundROMFile[g], images.sound);
        }
        return writer;
    }();
    return archive;
}

void BoardTest::SetUp()
{
    hostUseTestSettings();
    powerOnFrontEnd();
    ResetMenuCatalogue();
    cdResetToPowerOn();
    platfileResetToPowerOn();
    archiveResetToPowerOn();
    // The disc root is set before main.sr is stored on it; the archive's bytes are built once and
    // written onto each test's fresh disc.
    hostSetDiscRoot(disc.path());
    static const std::vector<uint8_t> archiveBytes = TestProgramArchive().build();
    disc.archive("main.sr", archiveBytes);
    // Machine memory is cleared before the processors and boards are powered on.
    ClearMachineMemory();
    PowerOn6809();
    PowerOn6800();
    PowerOnBoards6809();
    ResetZ80Boards();
    // Tests start with one player chosen unless they change it.
    EmulatorPlayers = 1;
}

void BoardTest::TearDown()
{
    // Resets the archive, platform file and CD state again so nothing set up by a test carries
    // into the next one.
    archiveResetToPowerOn();
    platfileResetToPowerOn();
    cdResetToPowerOn();
}

void BoardTest::switchTo(int g)
{
    game = g;
    uint8_t* mainROM = nullptr;
    uint8_t* soundROM = nullptr;
    // Both pointers start null and are filled by LoadROMData for InitEmulator.
    LoadROMData(g, &mainROM, &soundROM);
    // Only game 8 also loads its samples before InitEmulator.
    if (g == 8)
        LoadFrane2Sounds();
    InitEmulator(g, mainROM, soundROM);
    EmulatorDifficulty(g, DefaultLives[g], uint32_t(DefaultVivud[g]), uint32_t(DefaultVivud2[g]),
                       DefaultDifficulty[g], DefaultLetters[g]);
    // Emptying the channels makes sample index 0 the first sample produced after this switch.
    left.clear();
    right.clear();
}

void BoardTest::write(uint16_t address, uint8_t value)
{
    // Device addresses index the handler table by offset: 0xC805 calls DeviceHandler[0x805]. Lower
    // addresses are stored straight into VideoBase.
    if (address >= 0xC000)
        bus6809.DeviceHandler[address - 0xC000](address, value);
    else
        bus6809.VideoBase[address] = value;
}

// The top five address bits pick a 2 KB block (0xCD00 >> 11 = 25), and that block's base is
// indexed with the full address.
uint8_t BoardTest::read(uint16_t address) { return bus6809.blockBase[address >> 11][address]; }

void BoardTest::pass(uint32_t pad0)
{
    // Only pad 0 is set; the other pads keep whatever they held.
    controls[0] = pad0;
    // Each pass appends kSamplesPerPass (800) samples to both channels. After n passes left.size()
    // is 800 * n, and pass k's samples start at index 800 * k.
    const size_t at = left.size();
    left.resize(at + kSamplesPerPass);
    right.resize(at + kSamplesPerPass);
    EmulatorSound(game, left.data() + at, right.data() + at, kSamplesPerPass, 1);
    // While paused the processors do not run, but sound and the frame are still produced.
    if (EmulationPaused == 0)
        DoCPU(game, controls, xaxis, yaxis);
    UpdateFrame(game, surface.data(), kSurfaceWidth, kSurfaceHeight);
}

void BoardTest::passes(int n, uint32_t pad0)
{
    for (int i = 0; i < n; ++i)
        pass(pad0);
}

uint64_t BoardTest::pictureHash(const std::string& name, int width, int height)
{
    std::vector<uint32_t> rgb(size_t(width) * height);
    // This is FNV-1a: start from the 64-bit offset basis, then for each colour byte xor it in
    // before multiplying by the prime. The order of red, green and blue per pixel is part of the
    // hash.
    uint64_t hash = 0xCBF29CE484222325ull;
    for (int line = 0; line < height; ++line) {
        for (int x = 0; x < width; ++x) {
            const uint8_t index = pixel(x, line);
            const uint8_t c[3] = {EmulatorRed[index], EmulatorGreen[index], EmulatorBlue[index]};
            for (uint8_t byte : c) {
                hash ^= byte;
                hash *= 0x100000001B3ull;
            }
            // Packs red into bits 0-7, green into bits 8-15 and blue into bits 16-23 for the PNG
            // writer.
            rgb[size_t(line) * width + x] = uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16;
        }
    }
    // The PNG is written only when TAK_PICTURES is set; the returned hash is the same either way.
    if (const char* folder = std::getenv("TAK_PICTURES"))
        pngWrite((std::filesystem::path(folder) / (name + ".png")).c_str(), rgb.data(), width, height);
    return hash;
}

ToneMeasure MeasureTone(const std::vector<int16_t>& samples, size_t first, size_t count, int rate)
{
    // count is clamped to the samples that exist after first: with 1000 samples, first 900 and
    // count 800 it becomes 100. If first is at or past the end it becomes 0, and the result is {0,
    // 0}.
    count = std::min(count, samples.size() > first ? samples.size() - first : 0);
    if (count == 0)
        return {0, 0};
    const auto begin = samples.begin() + long(first), end = begin + long(count);
    const auto [low, high] = std::minmax_element(begin, end);
    double mean = 0;
    for (auto it = begin; it != end; ++it)
        mean += *it;
    mean /= double(count);
    // A full cycle crosses the mean twice, so the frequency is crossings / 2 over the stretch's
    // duration count / rate. 800 samples at 48000 Hz last 1/60 s, so 20 crossings give 10 cycles
    // and 600 Hz.
    int crossings = 0;
    for (auto it = begin + 1; it != end; ++it)
        if ((*(it - 1) < mean) != (*it < mean))
            ++crossings;
    return {*high - *low, crossings / 2.0 / (double(count) / rate)};
}

}  // namespace boardtest
