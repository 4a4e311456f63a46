// Reading WAV members of resource archives for the sample players.
#include "wav_member.h"

#include <cstdio>
#include <new>

#include "archive.h"

namespace {

// Joins four bytes stored low byte first; p[3] is widened before its shift, so its top bit lands
// in bit 31 of an unsigned value.
uint32_t littleEndian32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16) | uint32_t(p[3]) << 24; }

// Reads exactly n bytes at `position`; false on a short read.
bool readAt(int handle, int position, void* buffer, int n)
{
    return bin_lseek(handle, position, 1) == position && bin_read(handle, buffer, n) == n;
}

// Why a member is not loaded, as its line says; NoRoom has no line.
const char* const kNoRoom = "";

// Gives nullptr when `out` is filled, kNoRoom when the data would not fit beside `held`, or else
// the reason for the refusal line.
const char* parse(int handle, WavMember& out, uint64_t held)
{
    uint8_t formatSize[4], format[16], dataLength[4];
    // The format block is read straight after its 4-byte size, so it covers bytes 20-35: rate at
    // 24, bits per sample at 34.
    if (!readAt(handle, 16, formatSize, 4) || bin_read(handle, format, 16) != 16)
        return "too short for a WAV header";
    const int dataField = formatSize[0] == 18 ? 54 : 40;
    if (!readAt(handle, dataField, dataLength, 4))
        return "too short for its data length";
    out.rate = littleEndian32(format + 4);
    if (out.rate == 0)
        return "sample rate 0";
    const int bits = format[14];
    if (bits != 8 && bits != 16)
        return "neither 8 nor 16 bits per sample";
    out.bytesPerSample = bits / 8;
    // A stored length past the member is cut to what follows the field: length 100000 in a
    // 50044-byte member gives 50044 - 44 = 50000.
    const int available = bin_size(handle) - (dataField + 4);
    uint32_t length = littleEndian32(dataLength);
    if (length > uint32_t(available))
        length = uint32_t(available);
    if (length > kWavMemberMostBytes) {
        // Static, so the text is still there when ReadWavMember prints it.
        static char tooLong[64];
        std::snprintf(tooLong, sizeof tooLong, "%u bytes of sample data, over %u MiB", unsigned(length),
                      unsigned(kWavMemberMostBytes >> 20));
        return tooLong;
    }
    if (held + length > kWavSamplesMostBytes)
        return kNoRoom;
    try {
        out.data.assign(length, 0);
    } catch (const std::bad_alloc&) {
        return "no memory for its data";
    }
    if (length > 0 && bin_read(handle, out.data.data(), int(length)) != int(length))
        return "short read of its data";
    return nullptr;
}

}  // namespace

WavRead ReadWavMember(const char* player, const char* name, WavMember& out, uint64_t held)
{
    const int handle = bin_open(name);
    if (handle < 0)
        return WavRead::Missing;
    out = WavMember{};
    const char* fault = parse(handle, out, held);
    bin_close(handle);
    if (fault) {
        // A failed read leaves `out` empty rather than partly filled.
        out = WavMember{};
        // Compared by address, so only this constant means NoRoom.
        if (fault == kNoRoom)
            return WavRead::NoRoom;
        std::printf("%s, %s: %s, not loaded\n", player, name, fault);
        return WavRead::Refused;
    }
    return WavRead::Loaded;
}
