// Graphics ROM images turned into tiles at every start of a game. The tiles
// are kept with the bytes they came from, and a start that reads the same
// bytes again copies them instead of decoding again: a decoder depends on
// nothing but the bytes it reads, so the tiles come out the same. Two images
// are kept: a new one takes the place of the one copied fewer times, so that
// starts with changed images do not cost the usual image its tiles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class DecodedGraphics {
public:
  // Fills `out` (outBytes, which the decoder writes and nothing else) with
  // what `decode` makes of `in` (inBytes: every byte it reads).
  template <class Decoder>
  void Decode(const uint8_t* in, size_t inBytes, uint8_t* out, size_t outBytes, Decoder decode) {
    if (CopyKept(in, inBytes, out, outBytes)) return;
    decode();
    Keep(in, inBytes, out, outBytes);
  }

private:
  bool CopyKept(const uint8_t* in, size_t inBytes, uint8_t* out, size_t outBytes);
  void Keep(const uint8_t* in, size_t inBytes, const uint8_t* out, size_t outBytes);

  struct Kept {
    std::vector<uint8_t> source, tiles;
    bool used = false;
    long copies = 0;  // starts that copied these tiles
    long order = 0;   // when they were kept
  };
  Kept kept[2];
  long keeps = 0;
};
