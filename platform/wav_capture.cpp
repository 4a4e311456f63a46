#include "wav_capture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "fresh_file.h"

namespace {

constexpr int kHeaderBytes = 44;
constexpr uint32_t kRate = 48000;
constexpr uint16_t kChannels = 2;
constexpr uint16_t kBytesPerPair = 4;
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

void putLE(uint8_t* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = uint8_t(value >> (8 * i));
}

uint32_t getLE(const uint8_t* in, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | in[i];
    return v;
}

void makeHeader(uint8_t* h, uint32_t dataBytes)
{
    std::memcpy(h, "RIFF", 4);
    putLE(h + 4, 36 + dataBytes, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    putLE(h + 16, 16, 4);
    putLE(h + 20, 1, 2);  // PCM
    putLE(h + 22, kChannels, 2);
    putLE(h + 24, kRate, 4);
    putLE(h + 28, kRate * kBytesPerPair, 4);
    putLE(h + 32, kBytesPerPair, 2);
    putLE(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    putLE(h + 40, dataBytes, 4);
}

// The data size of a file this writer made (whatever its header says, the
// samples are what follows the header), or -1 when it is not such a file.
long long existingData(std::FILE* f)
{
    uint8_t h[kHeaderBytes], expected[kHeaderBytes];
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    long size = std::ftell(f);
    if (size < kHeaderBytes || std::fseek(f, 0, SEEK_SET) != 0 || std::fread(h, 1, kHeaderBytes, f) != kHeaderBytes)
        return -1;
    makeHeader(expected, getLE(h + 40, 4));
    // Everything but the two sizes must match.
    if (std::memcmp(h, expected, 4) != 0 || std::memcmp(h + 8, expected + 8, 32) != 0)
        return -1;
    long long data = size - kHeaderBytes;
    return data % kBytesPerPair == 0 ? data : -1;
}

// The file an earlier program of the run made at `path`, to append to: a
// regular file with no other name. Anything else there (a link planted to a
// file outside the capture folder) is never written through.
std::FILE* openOwnCapture(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info{};
    std::FILE* f = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 ? fdopen(fd, "r+b") : nullptr;
    if (!f)
        close(fd);
    return f;
}

}  // namespace

bool WavCapture::open(const std::string& path, bool carryOn)
{
    finish();
    path_ = path;
    dataBytes_ = 0;
    full_ = false;
    if (carryOn) {
        if (std::FILE* f = openOwnCapture(path)) {
            long long data = existingData(f);
            if (data >= 0 && std::fseek(f, 0, SEEK_END) == 0) {
                file_ = f;
                dataBytes_ = uint64_t(data);
                return true;
            }
            std::fclose(f);
        }
    }
    file_ = hostCreateFreshFile(path.c_str());
    if (!file_)
        return false;
    uint8_t h[kHeaderBytes];
    makeHeader(h, 0);
    if (std::fwrite(h, 1, kHeaderBytes, file_) != kHeaderBytes) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

void WavCapture::append(const int16_t* values, size_t count)
{
    if (!file_ || full_ || count == 0)
        return;
    size_t bytes = count * 2;
    if (dataBytes_ + bytes > kMaxDataBytes) {
        std::printf("SPU2: sound capture full, recording stops\n");
        full_ = true;
        return;
    }
    uint8_t out[4096];
    size_t done = 0;
    while (done < count) {
        size_t n = std::min(count - done, sizeof out / 2);
        for (size_t i = 0; i < n; ++i)
            putLE(out + 2 * i, uint16_t(values[done + i]), 2);
        std::fwrite(out, 1, n * 2, file_);
        done += n;
    }
    dataBytes_ += bytes;
}

bool WavCapture::finish()
{
    if (!file_)
        return true;
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    // A write the disk refused (full, or over a file-size limit) leaves the
    // samples that reached the file: the header gives their size, whole
    // sample pairs only, never what was meant to be there.
    struct stat info{};
    if (!ok && fstat(fileno(file_), &info) == 0 && info.st_size >= kHeaderBytes)
        dataBytes_ = std::min<uint64_t>(dataBytes_, uint64_t(info.st_size - kHeaderBytes) / kBytesPerPair * kBytesPerPair);
    uint8_t h[kHeaderBytes];
    makeHeader(h, uint32_t(dataBytes_));
    ok = std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h, 1, kHeaderBytes, file_) == kHeaderBytes && ok;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok)
        std::printf("SPU2: unable to write %s\n", path_.c_str());
    return ok;
}
