// A board program's archive members (ROM images, EEPROM images, samples and
// the pictures and music inside the images): byte 0 of the input picks a
// member the program reads, byte 1 the pad bits held, the rest replaces the
// member on the demo disc; the game that reads it starts and runs two
// passes of the main loop (sound, frame, picture) and the sound of a third.
// Each program's target links its own driver (fuzz/boards).
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "board_driver.h"
#include "fuzz_target.h"

namespace {
// Every member is read at the start; the program ROM runs in both frames, the
// graphics ROMs' tiles are drawn after each, and the first samples the demo
// programs start (CRUNDEL's tune) are mixed by the sound of the pass after
// the second: that sound call closes the input, without a third frame. More
// passes run the same code over the same members.
constexpr int kPasses = 2;

// The pad bits of pass p: the first holds them in bytes 0 and 2 of the pad
// word, the second in byte 1.
uint32_t padWord(uint8_t bits, int pass)
{
    return pass == 0 ? uint32_t(bits) * 0x010001u : uint32_t(bits) << 8;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<size_t>& read = fuzzedMembers();
    FuzzBytes input(data, size);
    const size_t m = read[input.byte() % read.size()];
    const uint8_t padBits = input.byte();
    const int game = readerOf(m);
    replaceMember(m, input.rest(), input.left());
    boardStart(game);
    for (int pass = 0; pass < kPasses; ++pass)
        boardPass(padWord(padBits, pass));
    boardSound();
    return 0;
}

// Every member but the samples, of which four an archive: they are alike, and
// fewer seeds keep the replay short.
void fuzzSeeds(FuzzSeeds& seeds)
{
    DemoMembers& members = DemoMembers::get();
    const std::vector<size_t>& read = fuzzedMembers();
    std::map<std::string, int> samples;
    for (size_t i = 0; i < read.size() && i < 256; ++i) {
        const testsupport::ArchiveMember& member = members.member(read[i]);
        const std::string& archive = members.archiveOf(read[i]);
        std::string extension = member.name.substr(member.name.find_last_of('.') + 1);
        for (char& c : extension)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (extension == "wav" && ++samples[archive] > 4)
            continue;
        std::vector<uint8_t> bytes{uint8_t(i), uint8_t(0x11 * (i % 16))};
        bytes.insert(bytes.end(), member.bytes.begin(), member.bytes.end());
        seeds.add(archive + "-" + member.name, std::move(bytes));
    }
}
