// Content of the board programs' test programs, made on the host: glyph and
// ball tiles for their graphics ROMs, tones for their samples, EEPROM images.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct s_data;
namespace testsupport {
class ArchiveWriter;
}

namespace testcontent {

// The 5 x 7 glyph of `c` (rows, bit 4 leftmost), or null for a character
// outside the set; the same glyphs the 68000 test programs draw.
const unsigned char* Glyph(char c);
// An 8 x 8 tile (64 bytes, row by row) with the glyph at columns 1-5, rows
// 0-6 in pixel value `ink`, 0 elsewhere.
void GlyphTile(uint8_t* tile, char c, uint8_t ink);

// The shade (1 rim to 15 highlight, 0 outside) of pixel (x, y) of a ball of
// `size` x `size` pixels lit from the upper left.
int BallShade(int x, int y, int size);

// 16-bit mono samples at `rate`: the tones one after the other, each
// `milliseconds` long with a short attack and release; hz 0 ends the list.
std::vector<int16_t> Tones(const double* hz, int count, int milliseconds, int rate, double amplitude = 9000.0);
// A sample of a test program's sound table: its sound id and up to three
// tones played one after the other (0 ends the list), each `milliseconds` long.
struct SampleTone {
  int id;
  double hz[3];
  int milliseconds;
};
std::vector<int16_t> Tones(const SampleTone& tone, int rate);
// Little-endian bytes of 16-bit samples.
std::vector<uint8_t> PcmBytes(const std::vector<int16_t>& samples);

// An alpha ROM of `bytes` bytes whose tile n shows character n (' ' to 'Z')
// in ink 1.
std::vector<uint8_t> FontRom(size_t bytes);

// A 4 KB EEPROM image erased to 0xFF whose first `records` records hold
// `decoded` (10 bytes a record).
std::vector<uint8_t> EepromImage(const uint8_t* decoded, int records);

// A 16-bit mono WAV member at `rate` for every member a sample table names
// (each once; not "NOT_a_file"): a short quiet blip each, unless `tone` puts
// other samples in place for the record's id.
void AddTableSamples(testsupport::ArchiveWriter& archive, const s_data* table, int rate,
                     const std::function<void(int id, std::vector<int16_t>& samples)>& tone);

}  // namespace testcontent
