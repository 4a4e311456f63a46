// A headless run of VESKAL on the demo disc, as the README's run command
// starts it, ending after a fixed number of fields with its captures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "process.h"

namespace {

const std::string kBin = TAK_BIN_DIR;
constexpr int kFields = 120;
// Headless, the sound output consumes 800 stereo 16-bit sample pairs a field.
constexpr size_t kWavHeaderBytes = 44;
constexpr size_t kSoundBytesPerField = 800 * 4;

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t bigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
         bytes[at + 3];
}

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    capture = std::filesystem::temp_directory_path() /
              ("tak-capture-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(capture);
    std::filesystem::create_directories(capture);
  }
  void TearDown() override { std::filesystem::remove_all(capture); }
  std::filesystem::path capture;
};

TEST_F(HeadlessRun, VeskalEndsAfterItsFieldsWithPictureAndSound) {
  // No TAK_DISC: the program finds the demo disc built beside build/bin.
  const HostChildResult result =
      hostRunChild(kBin + "/VESKAL", {"cdrom0:\\VESKAL.ELF;1"},
                   {{"TAK_DISC", ""},
                    {"TAK_VIDEO", "headless"},
                    {"TAK_PASSES", std::to_string(kFields)},
                    {"TAK_CAPTURE", capture.string()},
                    {"TAK_CARDS", (capture / "cards").string()},
                    {"TAK_PADS", ""}});
  ASSERT_EQ(result.status, 0) << result.output;

  const std::vector<uint8_t> png = readFile(capture / "frame.png");
  ASSERT_GE(png.size(), 33u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(bigEndian32(png, 16), 640u);
  EXPECT_EQ(bigEndian32(png, 20), 448u);

  const std::vector<uint8_t> wav = readFile(capture / "sound.wav");
  ASSERT_GE(wav.size(), kWavHeaderBytes);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
  EXPECT_EQ(wav.size(), kWavHeaderBytes + kFields * kSoundBytesPerField);
}

}  // namespace
