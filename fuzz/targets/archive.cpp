// Resource archives (".sr"): the whole input is an archive on the disc. Each
// word of it is looked up as a member name; every member found is read
// whole, read after seeks and read asynchronously, and what the reads give
// must be the member's bytes of the input.
#include <cstring>
#include <string>
#include <vector>

#include "archive.h"
#include "archive_writer.h"
#include "cd.h"
#include "disc.h"
#include "disc_builder.h"
#include "fuzz_target.h"
#include "platfile.h"

namespace {

// Created on the first call and kept for the process, so every input rewrites fuzz.sr in the same
// folder.
testsupport::TempDisc& disc()
{
    static testsupport::TempDisc folder;
    return folder;
}

// Up to 24 whitespace-separated words of the input, each at most 40 bytes.
std::vector<std::string> wordsOf(const uint8_t* data, size_t size)
{
    std::vector<std::string> words;
    std::string word;
    // The loop runs one step past the end with a made-up space, so the last word is still flushed;
    // runs of separators make no empty words, and a word over 40 bytes is dropped rather than cut.
    // For example "a  b" gives "a" and "b".
    for (size_t i = 0; i <= size && words.size() < 24; ++i) {
        const char c = i < size ? char(data[i]) : ' ';
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\0') {
            if (!word.empty() && word.size() <= 40)
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

void readMember(int h, const uint8_t* data, size_t size)
{
    const ArchiveHandle* handle = BinGetHandle(h);
    const int length = bin_size(h);
    FuzzCheck(handle && length >= 0, "an open member has a size");
    // The archive is the input byte for byte, so the member's bytes must lie inside data at its
    // offset.
    FuzzCheck(uint64_t(handle->offset) + uint64_t(length) <= size, "a member lies inside its archive");
    const uint8_t* expected = data + handle->offset;

    // One extra byte, so the asynchronous read below can ask for length + 1 bytes without
    // overrunning.
    std::vector<uint8_t> bytes(size_t(length) + 1);
    int got = 0;
    // Reads in 4096-byte pieces until a read gives 0 or less.
    for (int n; (n = bin_read(h, bytes.data() + got, 4096)) > 0;)
        got += n;
    FuzzCheck(got == length, "a whole read gives the member's size");
    FuzzCheck(std::memcmp(bytes.data(), expected, size_t(length)) == 0, "a read gives the member's bytes");

    const int middle = bin_lseek(h, length / 2, 1);
    FuzzCheck(middle == length / 2, "a seek inside the member lands there");
    // These seeds go past both ends on purpose; the checks expect the position to be clamped to
    // the range 0 to length.
    FuzzCheck(bin_lseek(h, -length - 5, 0) == 0, "a seek before the start stops at 0");
    FuzzCheck(bin_lseek(h, length + 5, 0) == length, "a seek past the end stops at the size");
    FuzzCheck(bin_read(h, bytes.data(), 16) == 0, "nothing is read at the end");

    bin_lseek(h, middle, 1);
    // Asking for length + 1 bytes from the middle must return only what is left: for a length of
    // 10 the middle is 5, so 5 bytes.
    const int asked = bin_read_async(h, bytes.data(), length + 1);
    FuzzCheck(asked == length - middle, "an asynchronous read is clipped to the member");
    int polls = 0;
    // An asynchronous read that is still busy after 999 polls fails the input.
    while (!bin_read_async_done(h))
        FuzzCheck(++polls < 1000, "an asynchronous read finishes");
    FuzzCheck(std::memcmp(bytes.data(), expected + middle, size_t(asked)) == 0,
              "an asynchronous read gives the member's bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hostSetDiscRoot(disc().path());
    // Each input starts from power-on state, so nothing opened by the previous input carries over.
    cdResetToPowerOn();
    platfileResetToPowerOn();
    archiveResetToPowerOn();
    disc().archive("fuzz.sr", std::vector<uint8_t>(data, data + size));
    // An archive that fails to open is rejected, not a finding.
    if (bin_init("fuzz.sr") < 0)
        return 0;
    int sound[3];
    for (const std::string& word : wordsOf(data, size)) {
        const int h = bin_open(word.c_str());
        if (h < 0)
            continue;
        readMember(h, data, size);
        // The three values are fetched only to exercise the call; none of them is checked.
        bin_sound_stat(h, &sound[0], &sound[1], &sound[2]);
        FuzzCheck(bin_close(h) == 0, "an open member closes");
    }
    // After every close, a read on handle 0 and a seek on handle -1 must both fail with -1.
    FuzzCheck(bin_read(0, nullptr, 1) == -1 && bin_lseek(-1, 0, 1) == -1, "no handle stays open");
    return 0;
}

void fuzzSeeds(FuzzSeeds& seeds)
{
    using testsupport::ArchiveWriter;
    using testsupport::patternBytes;
    // The seeds cover an empty archive, a single member, four members with one added with extra
    // arguments, and members of 1, 0 and 4 bytes built with an argument of 64.
    seeds.add("empty.sr", ArchiveWriter().build());
    seeds.add("one.sr", ArchiveWriter().add("only.bin", patternBytes(300, 1)).build());
    seeds.add("sounds.sr", ArchiveWriter()
                               .add("plinset.dat", patternBytes(5000, 2))
                               .add("boom.wav", patternBytes(700, 3), 22050, 1, -5)
                               .add("frane.snd", patternBytes(10, 4))
                               .add("frane2.dat", patternBytes(2100, 5))
                               .build());
    seeds.add("wide-records.sr",
              ArchiveWriter().add("a", patternBytes(1, 6)).add("b", "").add("c", "text").build(64));
}
