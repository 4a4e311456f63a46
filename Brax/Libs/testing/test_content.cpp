/*
 * Builds host-made test content: glyph tiles from the bundled 5 x 7 glyph table, shaded ball
 * pixels, sine tones with a 5 ms ramp at each end, little-endian PCM bytes, erased EEPROM images
 * and an archive's sample members. Tones and PcmBytes feed AddTableSamples, which writes one
 * member for each distinct file name in a sound table.
 */
#include "test_content.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "EEPROMREC.h"
#include "Sound65.h"
#include "archive_writer.h"

namespace {
#include "m68k/glyphs5x7.h"
}  // namespace

namespace testcontent {

const unsigned char* Glyph(char c) {
  // Character 0 is turned away first because strchr would otherwise find the string's terminator
  // and return an index past the last glyph.
  if (c == 0) return nullptr;
  const char* at = std::strchr(glyph_names, c);
  return at ? glyphs[at - glyph_names] : nullptr;
}

void GlyphTile(uint8_t* tile, char c, uint8_t ink) {
  std::memset(tile, 0, 64);
  const unsigned char* g = Glyph(c);
  if (!g) return;
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 5; ++col)
      if (g[row] & (16 >> col)) tile[row * 8 + 1 + col] = ink;
}

std::vector<uint8_t> FontRom(size_t bytes) {
  std::vector<uint8_t> rom(bytes, 0);
  // Character c goes at byte c * 64 and is written only if its whole tile fits: with 4096 bytes
  // the loop stops after c = 63 ('?'), because (63 + 1) * 64 = 4096.
  for (int c = ' '; c <= 'Z' && size_t(c + 1) * 64 <= bytes; ++c) GlyphTile(rom.data() + c * 64, char(c), 1);
  return rom;
}

int BallShade(int x, int y, int size) {
  const double centre = (size - 1) / 2.0, radius = size * 0.475;
  const double dx = x - centre, dy = y - centre;
  // For size 16 the centre is 7.5 and the radius is 7.6, so the corner pixel (0, 0) shades 0.
  if (dx * dx + dy * dy > radius * radius) return 0;
  const double light = size * 5.0 / 16.0;
  const double hx = x - light, hy = y - light;
  const int shade = 15 - int(std::sqrt(hx * hx + hy * hy) * 1.4 * 16.0 / size);
  // Clamped to 1 so that a pixel inside the ball never reads as outside it.
  return std::max(shade, 1);
}

std::vector<int16_t> Tones(const double* hz, int count, int milliseconds, int rate, double amplitude) {
  std::vector<int16_t> samples;
  const int perTone = rate * milliseconds / 1000;
  const double pi = std::acos(-1.0);
  for (int t = 0; t < count && hz[t] > 0; ++t)
    for (int i = 0; i < perTone; ++i) {
      // The ramp lasts rate * 0.005 samples at each end, for example 240 at 48000.
      const double edge = std::min(1.0, std::min(i, perTone - 1 - i) / (rate * 0.005));
      samples.push_back(int16_t(amplitude * edge * std::sin(2 * pi * hz[t] * i / rate)));
    }
  return samples;
}

std::vector<int16_t> Tones(const SampleTone& tone, int rate) { return Tones(tone.hz, 3, tone.milliseconds, rate); }

std::vector<uint8_t> PcmBytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes;
  bytes.reserve(samples.size() * 2);
  for (int16_t s : samples) {
    bytes.push_back(uint8_t(s & 0xFF));
    bytes.push_back(uint8_t((s >> 8) & 0xFF));
  }
  return bytes;
}

std::vector<uint8_t> EepromImage(const uint8_t* decoded, int records) {
  // Records past `records` stay erased at 0xFF.
  std::vector<uint8_t> image(0x1000, 0xFF);
  for (int r = 0; r < records; ++r)
    EEPROMREC::RamToRom(image.data() + r * EEPROMREC::kRecordBytes, decoded + r * EEPROMREC::kDataBytes);
  return image;
}

void AddTableSamples(testsupport::ArchiveWriter& archive, const s_data* table, int rate,
                     const std::function<void(int id, std::vector<int16_t>& samples)>& tone) {
  std::set<std::string> added;
  for (int i = 0; table[i].id >= 0; ++i) {
    const s_data& record = table[i];
    if (!record.file.name || std::strcmp(record.file.name, "NOT_a_file") == 0) continue;
    if (!added.insert(record.file.name).second) continue;
    // For example, id 4 gets a 220 Hz blip lasting 20 ms; `tone` may then replace it.
    const double blip = 200.0 + 5.0 * record.id;
    std::vector<int16_t> samples = Tones(&blip, 1, 20, rate, 1500.0);
    if (tone) tone(record.id, samples);
    archive.add(record.file.name, PcmBytes(samples), 1, rate, 16);
  }
}

}  // namespace testcontent
