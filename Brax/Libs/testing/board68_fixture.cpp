/*
 * Test fixture for the 68000 board programs. SetUp powers each test's program on fresh with its
 * own disc. Helpers then boot the game through the glue, run frames, hash drawn pictures and
 * measure tunes in the mixed sound. The 68000 image is read and written straight through
 * prog_space, and step runs one poked-in instruction through the core, so the write goes through
 * the board's decoding.
 */
#include "board68_fixture.h"

#include <cstdlib>

#include "SimpleIO.h"
#include "archive.h"
#include "board_program.h"
#include "disc.h"
#include "game_interface.h"
#include "game_table.h"
#include "generic68.h"
#include "png_file.h"
#include "sound_fixtures.h"
#include "test_folder.h"

namespace board68test {

// The order is fixed: sound off, the process made to act as this game's program, its objects
// powered on, then the disc root pointed at this test's temporary disc.
void Board68Test::SetUp() {
  soundtest::powerOffSound();
  actAsBoardProgram(game);
  powerOn();
  hostSetDiscRoot(disc.path());
}

// This also powers the objects on again after the test, so whatever the test left in them is back
// at power-on.
void Board68Test::TearDown() {
  soundtest::powerOffSound();
  powerOn();
}

void Board68Test::writeArchive(const testsupport::ArchiveWriter& archive) { disc.archive(archiveName, archive); }

std::string Board68Test::boot(unsigned char* settings) {
  testing::internal::CaptureStdout();
  InitEmulator(game, nullptr, nullptr);
  EmulatorWriteCMOS(game);
  EmulatorDifficulty(game, DefaultLives[game], uint32_t(DefaultVivud[game]), uint32_t(DefaultVivud2[game]),
                     settings ? settings : DefaultDifficulty[game], DefaultLetters[game]);
  return testing::internal::GetCapturedStdout();
}

// Pads named in `held` are set in order and the rest of the four are zeroed, so a bare frame()
// releases every pad; the sticks stay at 128.
void Board68Test::frame(std::initializer_list<uint32_t> held) {
  int pad = 0;
  for (uint32_t w : held) controls[pad++] = w;
  for (; pad < 4; ++pad) controls[pad] = 0;
  DoCPU(game, controls, xaxis, yaxis);
}

void Board68Test::draw() { UpdateFrame(game, reinterpret_cast<uint8_t*>(surface.data()), kWidth, kHeight); }

// A PNG is written only on a mismatch or when TAK_WRITE_PICTURES is set; with the variable set and
// a matching hash the EXPECT_EQ still passes.
void Board68Test::expectPicture(const char* name, uint32_t hash) {
  draw();
  const uint32_t got = pictureHash(surface, kWidth);
  if (got != hash || std::getenv("TAK_WRITE_PICTURES")) {
    const std::string kept = testsupport::keptFile(std::string(name) + ".png").string();
    writePicture(surface, kWidth, kept);
    EXPECT_EQ(got, hash) << name << " (picture written to " << kept << ")";
  }
}

// The opcode is MOVE immediate to absolute long: 0x13FC for a byte, 0x33FC for a word, 0x23FC for
// a long. A long takes two immediate words, high first; byte and word take one. Example: size 2,
// value 0x1234 to 0xFF0010 places 33FC 1234 00FF 0010 at 0x1000.
void Board68Test::moveImmediate(int size, uint32_t address, uint32_t value) {
  const uint16_t op = size == 1 ? 0x13FC : size == 2 ? 0x33FC : 0x23FC;
  if (size == 4)
    code(0x1000, {op, uint16_t(value >> 16), uint16_t(value), uint16_t(address >> 16), uint16_t(address)});
  else
    code(0x1000, {op, uint16_t(value), uint16_t(address >> 16), uint16_t(address)});
  generic68::MPC = 0x1000;
  step();
}

std::function<void()> Board68Test::unchanged(uint32_t address, int n) {
  return [=] {
    for (int i = 0; i < n; ++i) EXPECT_EQ(at(address + uint32_t(i))[0], 0xEE) << std::hex << address + uint32_t(i);
  };
}

std::function<void()> Board68Test::stored(uint32_t address, std::vector<uint8_t> bytes) {
  return [=] {
    for (size_t i = 0; i < bytes.size(); ++i)
      EXPECT_EQ(at(address + uint32_t(i))[0], bytes[i]) << std::hex << address + i;
  };
}

// Cell c of the row is the word at map + 2*(row*64 + c), and only its low byte is kept, so the
// bank and opaque bits are ignored. Example: row 1, column 3 reads map + 134.
std::string Board68Test::alphaText(uint32_t map, int row, int from, int to) {
  std::string s;
  for (int c = from; c < to; ++c) {
    const char ch = char(word(map + 2 * uint32_t(row * 64 + c)) & 0xFF);
    s += ch ? ch : ' ';
  }
  return s;
}

void Board68Test::openArchive(const testsupport::ArchiveWriter& archive) {
  writeArchive(archive);
  testing::internal::CaptureStdout();
  bin_init(archiveName);
  testing::internal::GetCapturedStdout();
}

// Each tone spans 48000*seconds samples from the end of the previous one, with 400 trimmed from
// each end before counting. Example: 0.25 s gives 12000 samples, 11200 of them measured, and 440
// Hz must read within 13.2 Hz. ASSERT_LE stops at the first tone that runs past the samples.
void Board68Test::expectTune(const std::vector<int16_t>& samples, std::initializer_list<double> hz, double seconds) {
  const size_t length = size_t(48000 * seconds);
  size_t from = 0;
  for (double tone : hz) {
    SCOPED_TRACE(tone);
    ASSERT_LE(from + length, samples.size());
    const std::vector<int16_t> part(samples.begin() + long(from) + 400, samples.begin() + long(from + length) - 400);
    EXPECT_NEAR(soundtest::zeroCrossingHz(part, 48000), tone, tone * 0.03);
    from += length;
  }
}

std::vector<int16_t> Board68Test::soundFields(int n) {
  std::vector<int16_t> all;
  for (int i = 0; i < n; ++i) {
    const std::vector<int16_t> one = soundtest::mix(800).left;
    all.insert(all.end(), one.begin(), one.end());
  }
  return all;
}

uint8_t* Board68Test::at(uint32_t address) { return generic68::prog_space + generic68::translate(address); }
uint32_t Board68Test::word(uint32_t address) { return (at(address)[0] << 8) | at(address)[1]; }
void Board68Test::pokeW(uint32_t address, uint32_t value) {
  at(address)[0] = uint8_t(value >> 8);
  at(address)[1] = uint8_t(value);
}
void Board68Test::pokeL(uint32_t address, uint32_t value) {
  pokeW(address, value >> 16);
  pokeW(address + 2, value);
}
void Board68Test::code(uint32_t address, std::initializer_list<uint16_t> words) {
  for (uint16_t w : words) {
    pokeW(address, w);
    address += 2;
  }
}

// Runs one instruction without a slice: the budget is reset to 100000, the opcode word is fetched
// at MPC, MPC moves past it and 4 clocks are taken before the table entry runs. Returns the clocks
// used, those 4 included.
int Board68Test::step() {
  generic68::clocks = 100000;
  generic68::op = word(generic68::MPC);
  generic68::MPC += 2;
  generic68::clocks -= 4;
  generic68::em_optable[generic68::op]();
  return 100000 - generic68::clocks;
}

testsupport::ArchiveWriter without(const testsupport::ArchiveWriter& archive, const char* member) {
  testsupport::ArchiveWriter copy;
  for (const auto& m : archive.members())
    if (m.name != member) copy.add(m.name, m.bytes, m.param1, m.param2, m.param3);
  return copy;
}

testsupport::ArchiveWriter replaced(const testsupport::ArchiveWriter& archive, const char* member,
                                    const std::vector<uint8_t>& bytes) {
  testsupport::ArchiveWriter copy;
  for (const auto& m : archive.members())
    copy.add(m.name, m.name == member ? bytes : m.bytes, m.param1, m.param2, m.param3);
  return copy;
}

// FNV-1a over the 336 x 240 top-left pixels, row by row, low byte then high byte. `pitch` is in
// pixels, so the rest of the surface's width is not hashed.
uint32_t pictureHash(const std::vector<uint16_t>& surface, int pitch) {
  uint32_t hash = 2166136261u;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 336; ++x) {
      const uint16_t p = surface[size_t(y) * pitch + x];
      for (uint8_t byte : {uint8_t(p), uint8_t(p >> 8)}) hash = (hash ^ byte) * 16777619u;
    }
  return hash;
}

// Red is bits 0-4, green 5-9 and blue 10-14; each is shifted left 3 and packed with red in the low
// byte. Example: 0x7FFF becomes 0xF8F8F8.
void writePicture(const std::vector<uint16_t>& surface, int pitch, const std::string& path) {
  std::vector<uint32_t> rgb(336 * 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 336; ++x) {
      const uint16_t p = surface[size_t(y) * pitch + x];
      const uint32_t r = (p & 31) << 3, g = ((p >> 5) & 31) << 3, b = ((p >> 10) & 31) << 3;
      rgb[size_t(y) * 336 + x] = r | g << 8 | b << 16;
    }
  pngWrite(path.c_str(), rgb.data(), 336, 240);
}

}  // namespace board68test
