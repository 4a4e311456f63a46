// A fixture for headless runs of the programs as started from the disc: each
// test gets a fresh folder of its own (removed when it passes, unless
// TAK_KEEP_CAPTURES is set) with a formatted card in port 1; run() starts a
// program with a pad script and returns its captured picture, keeping its
// output and the left channel of its sound.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture_reading.h"
#include "card_save.h"
#include "png_reader.h"
#include "test_folder.h"

namespace capture {

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override { testsupport::formatCard(cards, 0); }

    // Runs `program` for `fields` with the pad script; returns the captured
    // picture (kept in the folder <name> of the test's folder).
    std::vector<uint8_t> run(const std::string& name, const std::string& program, const std::string& pads,
                             int fields)
    {
        const std::filesystem::path capture = root / name;
        std::filesystem::create_directories(capture);
        std::ofstream(capture / "pads.txt") << pads;
        const HostChildResult result = runFromDisc(TAK_BIN_DIR, program, capture, cards, fields);
        output = result.output;
        EXPECT_EQ(result.status, 0) << result.output;
        sound = leftChannel(readFile(capture / "sound.wav"), 0, fields);
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> rgb = readPngRgb((capture / "frame.png").string(), width, height);
        EXPECT_EQ(rgb.size(), 640u * 448u * 3u) << name;
        if (rgb.size() != 640u * 448u * 3u)
            rgb.assign(640u * 448u * 3u, 0);
        return rgb;
    }

    testsupport::TestFolder root;
    std::filesystem::path cards = root / "cards";
    std::string output;
    std::vector<int16_t> sound;
};

}  // namespace capture
