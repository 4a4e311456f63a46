/*
 * Turns the 68000's command bytes into calls on the sample player. A byte with bit 7 set picks a
 * sample and arms secondByte, and the next byte starts that sample on a channel. Any other byte
 * stops a channel's sample, found through channelSound.
 */
#include "SampleChip.h"

#include "Sound65.h"

namespace {
// The channel a byte names by its highest-priority channel bit, or -1.
int channelOf(uint8_t byte, const uint8_t (&bits)[4]) {
  // Counting down gives channel 3 priority: the start byte 0x30 picks channel 3 (0x10), not
  // channel 2.
  for (int channel = 3; channel >= 0; --channel)
    if (byte & bits[channel]) return channel;
  return -1;
}
constexpr uint8_t kStartBits[4] = {0x80, 0x40, 0x20, 0x10};  // channel 0 to 3
constexpr uint8_t kStopBits[4] = {0x40, 0x20, 0x10, 0x08};
}  // namespace

void SampleChip::write(uint8_t byte) {
  if (secondByte) {
    // Cleared first, so the command ends even when nothing starts.
    secondByte = 0;
    const int channel = channelOf(byte, kStartBits);
    if (channel < 0 || theSound == nullptr) return;
    channelSound[channel] = pending;
    theSound->BaseAction(pending);
    if (setsVolume) theSound->Volume(unsigned(pending), byte & 0x0F);
    return;
  }
  if (byte & 0x80) {
    pending = (byte & 0x7F) + sampleBase;
    secondByte = 1;
    return;
  }
  const int channel = channelOf(byte, kStopBits);
  if (channel >= 0 && theSound != nullptr) theSound->Kill(channelSound[channel]);
}

void SampleChip::PowerOnChip() {
  for (int32_t& sound : channelSound) sound = 0;
  reply = pending = secondByte = 0;
}

void SampleChip::Init() {
  if (theSound) theSound->Init();
}

void SampleChip::DeInit() {
  if (theSound) theSound->DeInit();
}
