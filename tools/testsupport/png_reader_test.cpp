/*
 * Tests readPngRgb on files written by pngWrite: a round trip of a 3 by 2 picture, then damaged
 * copies of a good file and a missing file, each of which must read as empty.
 */
#include "png_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "png_file.h"
#include "test_folder.h"

namespace {

std::vector<uint8_t> bytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(PngReader, ReadsWhatTheCaptureWriterWrites)
{
    const uint32_t pixels[6] = {0x00030201, 0x00060504, 0x00090807, 0x00FFFFFF, 0, 0x00102030};
    const testsupport::TestFolder folder;
    const auto path = folder / "good.png";
    ASSERT_TRUE(pngWrite(path.c_str(), pixels, 3, 2));
    uint32_t w = 0, h = 0;
    const std::vector<uint8_t> rgb = readPngRgb(path.string(), w, h);
    EXPECT_EQ(w, 3u);
    EXPECT_EQ(h, 2u);
    // Each pixel's lowest byte comes back as red: 0x00030201 reads as 1, 2, 3.
    const std::vector<uint8_t> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 255, 255, 255, 0, 0, 0, 0x30, 0x20, 0x10};
    EXPECT_EQ(rgb, expected);
}

TEST(PngReader, RefusesDamagedFiles)
{
    const uint32_t pixels[4] = {1, 2, 3, 4};
    const testsupport::TestFolder folder;
    const auto good = folder / "source.png";
    ASSERT_TRUE(pngWrite(good.c_str(), pixels, 2, 2));
    const std::vector<uint8_t> bytes = bytesOf(good);
    // Longer than 40 bytes, so every flip and cut below lands inside the file.
    ASSERT_GT(bytes.size(), 40u);

    struct Case {
        const char* what;
        size_t keep;      // bytes kept from the start
        long flipAt;      // byte flipped, or -1
    };
    // Byte 1 lies in the 8-byte signature and byte 18 in the header chunk's width, whose CRC then
    // fails; dropping 20 bytes removes the 12-byte end chunk and part of what precedes it.
    const Case cases[] = {
        {"empty file", 0, -1},
        {"bad signature", bytes.size(), 1},
        {"header damaged (CRC)", bytes.size(), 18},
        {"cut inside the data", bytes.size() - 20, -1},
        {"only the signature", 8, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> damaged(bytes.begin(), bytes.begin() + long(c.keep));
        if (c.flipAt >= 0)
            damaged[size_t(c.flipAt)] ^= 0x40;
        const auto path = folder / "bad.png";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read; every case overwrites the same path.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(damaged.data()),
                                                    std::streamsize(damaged.size()));
        uint32_t w = 7, h = 7;
        EXPECT_TRUE(readPngRgb(path.string(), w, h).empty());
    }
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(readPngRgb((folder / "missing.png").string(), w, h).empty());
}
