// mac65_Tivvery: TIVVERY's sample chip, driven by the 68000 through the sound
// command register. A first byte with bit 7 names a sample (150 + its low
// seven bits); the next byte starts it on the channel of its highest channel
// bit at the volume of its low nibble. A byte without bit 7 stops the sound of
// one channel. The board's own program also hands sound commands straight to
// the sample player through R_COM (the core's sound hook).
#pragma once
#include <cstdint>

class mac65_Tivvery {
public:
  void write(uint8_t byte);
  int read() const { return reply; }
  void R_COM(unsigned command);
  void Init();
  void DeInit();
  // The board's reset register: clears the reply and a pending first byte.
  void ResetReply() {
    reply = 0;
    secondByte = 0;
  }
  // Power-on (tests): every field zero.
  void PowerOn() { *this = mac65_Tivvery{}; }

  int32_t channelSound[4] = {0, 0, 0, 0};  // sample last started on each channel
  int32_t reply = 0;                       // what the 68000 reads back; only ever cleared
  int32_t pending = 0;                     // sample named by a first byte
  int32_t secondByte = 0;                  // 1 after a first byte, until the next write
};

extern mac65_Tivvery m65;
