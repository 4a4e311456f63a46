// SampleChip: the four-channel sample chip that some 68000 boards drive
// straight from the 68000 (TIVVERY's and ZOFF's), modelled at the level of
// its command bytes in front of the program's sample player (`theSound`).
//
//   first byte, bit 7 set      names a sample: sampleBase + its low seven bits
//   the byte after it          starts that sample on the channel of its
//                              highest channel bit (0x10 channel 3, else 0x20
//                              channel 2, 0x40 channel 1, 0x80 channel 0);
//                              with setsVolume, at the volume of its low nibble
//   any other byte             stops one channel's sample (0x08 channel 3,
//                              else 0x10 channel 2, 0x20 channel 1, 0x40 channel 0)
// A second byte without a channel bit starts nothing; it still ends the command.
#pragma once
#include <cstdint>

class SampleChip {
public:
  constexpr SampleChip(int32_t sampleBase, bool setsVolume) : sampleBase(sampleBase), setsVolume(setsVolume) {}

  void write(uint8_t byte);
  int read() const { return reply; }
  // The board's reset register: clears the reply and a pending first byte.
  void ResetReply() {
    reply = 0;
    secondByte = 0;
  }
  // The program's sample player: its table and samples, and their release.
  void Init();
  void DeInit();
  // Power-on (tests): the channels, the reply and the pending command cleared.
  void PowerOnChip();

  int32_t channelSound[4] = {0, 0, 0, 0};  // sample last started on each channel
  int32_t reply = 0;                       // what the 68000 reads back; only ever cleared
  int32_t pending = 0;                     // sample named by a first byte
  int32_t secondByte = 0;                  // 1 after a first byte, until the next write

private:
  int32_t sampleBase;
  bool setsVolume;
};
