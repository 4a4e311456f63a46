// Damaged discs end to end: a program started headless on a copy of the demo
// disc with one archive or icon damaged prints one line about it and shows the
// message screen of a board that does not run, inside the game's picture.
// Samples whose members claim more than any real set (over a sparse archive)
// are not loaded, and clips whose pictures would take more than any real one
// end, each with one line: the run goes on, and the program's peak memory
// stays near what the intact disc takes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "archive_writer.h"
#include "capture_reading.h"
#include "clip_writer.h"
#include "disc_builder.h"
#include "forked_run.h"
#include "handoff.h"
#include "png_reader.h"
#include "process.h"
#include "thread_call.h"
#include "wav_writer.h"

namespace damaged_disc_run_test {
namespace {

namespace fs = std::filesystem;
const std::string kBin = TAK_BIN_DIR;
constexpr int kFields = 80;

// The screen's colours as the capture shows them (15-bit colours widened).
bool isBand(const uint8_t* p) { return p[0] < 80 && p[2] > p[0] && p[2] >= 80; }
bool isInk(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

// What a run on a hostile disc may take beyond the intact disc's peak. Peak
// memory is the Release build's: the address sanitizer keeps freed blocks
// aside, so there a run that frees much (a clip's packets) peaks far higher.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kPeaksCompared = false;
#else
constexpr bool kPeaksCompared = true;
#endif
constexpr long kMostExtraKilobytes = 100'000'000 / 1024;

void expectPeakNear(const HostChildResult& run, const HostChildResult& intact) {
  if (kPeaksCompared) {
    EXPECT_LT(run.peakKilobytes, intact.peakKilobytes + kMostExtraKilobytes);
  }
}

// The hand-off that starts VESKAL on `game`.
std::vector<std::string> veskalGame(uint8_t game) {
  HandoffArguments sent;
  EncodeHandoff(HandoffValues{0, 0, 0, game, 1, 1}, nullptr, nullptr, sent);
  return std::vector<std::string>(sent.strings, sent.strings + sent.count);
}

// The demo disc's first Vorq clip.
std::vector<uint8_t> demoVorqClip() {
  return capture::readFile(fs::path(kBin) / ".." / "demo-disc" / "MOVIES" / "VORQ" / "VORQ-1.PSS");
}

// Packs of 2048 bytes, each the pack header of `clip` and a packet of stream
// `id` (0xE0 pictures, 0xBE padding) filled with 0xFF, `bytes` of them.
std::vector<uint8_t> clipPacks(const std::vector<uint8_t>& clip, uint8_t id, size_t bytes) {
  std::vector<uint8_t> pack(clip.begin(), clip.begin() + 14);
  constexpr size_t kLength = 2048 - 14 - 6;
  pack.insert(pack.end(), {0, 0, 1, id, uint8_t(kLength >> 8), uint8_t(kLength & 0xFF)});
  if (id == 0xE0) pack.insert(pack.end(), {0x80, 0, 0});  // no time stamps
  pack.resize(2048, 0xFF);
  std::vector<uint8_t> all;
  while (all.size() < bytes) all.insert(all.end(), pack.begin(), pack.end());
  return all;
}

// The start of `clip`, then 12 MiB of a picture begun that never ends: the
// decoder would gather it all.
std::vector<uint8_t> clipWithoutAPicture(const std::vector<uint8_t>& clip) {
  std::vector<uint8_t> noPicture(clip.begin(), clip.begin() + 8192);
  const std::vector<uint8_t> pictureData = clipPacks(clip, 0xE0, 12u << 20);
  noPicture.insert(noPicture.end(), pictureData.begin(), pictureData.end());
  return noPicture;
}

class DamagedDiscRun : public ::testing::Test {
protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("tak-damaged-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    // The demo disc, each file linked, DATA and ICONS folders of their own.
    const fs::path demo = fs::path(kBin) / ".." / "demo-disc";
    const fs::path ownFolders[] = {"DATA", "ICONS"};
    for (const fs::path& own : ownFolders) {
      fs::create_directories(folder / "disc" / own);
      for (const fs::directory_entry& e : fs::directory_iterator(demo / own))
        fs::create_symlink(fs::absolute(e.path()), folder / "disc" / own / e.path().filename());
    }
    for (const fs::directory_entry& e : fs::directory_iterator(demo))
      if (std::find(std::begin(ownFolders), std::end(ownFolders), e.path().filename()) == std::end(ownFolders))
        fs::create_symlink(fs::absolute(e.path()), folder / "disc" / e.path().filename());
    fs::create_directories(folder / "capture");
    std::ofstream(folder / "pads.txt") << "*40 -\n*2 1:start\n*40 -\n";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(folder);
  }

  void damage(const std::string& archive, const std::vector<uint8_t>& bytes) { replaceDiscFile("DATA/" + archive, bytes); }

  // Puts `bytes` at `relative` on the disc; each folder on the way that is a
  // link to the demo disc's becomes a folder of links first.
  void replaceDiscFile(const fs::path& relative, const std::vector<uint8_t>& bytes) {
    fs::path at = folder / "disc";
    for (const fs::path& part : relative.parent_path()) {
      at /= part;
      if (!fs::is_symlink(at)) continue;
      const fs::path target = fs::read_symlink(at);
      fs::remove(at);
      fs::create_directory(at);
      for (const fs::directory_entry& e : fs::directory_iterator(target))
        fs::create_symlink(e.path(), at / e.path().filename());
    }
    at /= relative.filename();
    fs::remove(at);
    std::ofstream(at, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  // Starts `program` on the disc; `fields` 0 runs it until it is stopped.
  HostChild start(const std::string& program, const std::vector<std::string>& handoff = {},
                  int fields = kFields, const HostChildStart& how = {}) {
    std::vector<std::string> args{"cdrom0:\\" + program + ".ELF;1"};
    args.insert(args.end(), handoff.begin(), handoff.end());
    return hostStartChild(kBin + "/" + program, args,
                          {{"TAK_DISC", (folder / "disc").string()},
                           {"TAK_VIDEO", "headless"},
                           {"TAK_PASSES", fields > 0 ? std::to_string(fields) : ""},
                           {"TAK_CAPTURE", (folder / "capture").string()},
                           {"TAK_CARDS", (folder / "cards").string()},
                           {"TAK_PADS", (folder / "pads.txt").string()}},
                          how);
  }
  // Runs it to its end; one that waits for ever is killed after a minute.
  HostChildResult run(const std::string& program, const std::vector<std::string>& handoff = {},
                      int fields = kFields) {
    HostChild child = start(program, handoff, fields);
    return hostFinishChildWithin(child, 60);
  }

  static fs::path demoArchive(const std::string& archive) { return fs::path(kBin) / ".." / "demo-disc" / "DATA" / archive; }

  // The members of the demo disc's `archive`, as its index lists them.
  static std::vector<testsupport::ArchiveMember> demoMembers(const std::string& archive) {
    const std::vector<uint8_t> bytes = capture::readFile(demoArchive(archive));
    std::istringstream header(std::string(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 256)));
    size_t count = 0, recordSize = 0, base = 0;
    header >> count >> recordSize >> base;
    const size_t index = size_t(header.tellg()) + 1;
    std::vector<testsupport::ArchiveMember> members;
    for (size_t i = 0; i < count && index + (i + 1) * recordSize <= bytes.size(); ++i) {
      std::istringstream record(std::string(bytes.begin() + ptrdiff_t(index + i * recordSize),
                                            bytes.begin() + ptrdiff_t(index + (i + 1) * recordSize)));
      size_t offset = 0, size = 0;
      testsupport::ArchiveMember m;
      record >> offset >> size >> m.param1 >> m.param2 >> m.param3 >> m.name;
      m.bytes.assign(bytes.begin() + ptrdiff_t(base + offset), bytes.begin() + ptrdiff_t(base + offset + size));
      members.push_back(m);
    }
    return members;
  }

  // Runs `program` on the demo disc's `archive`, then on one whose members
  // named in `huge` each claim `claimed` bytes (their data starting with
  // `head`) over a sparse file: that run prints `line` alone, goes on to the
  // same picture, and its peak memory stays near the first's.
  void expectHugeMembersLeftOut(const std::string& program, const std::vector<std::string>& handoff,
                                const std::string& archive, const std::vector<std::string>& huge, uint32_t claimed,
                                const std::vector<uint8_t>& head, const std::string& line) {
    damage(archive, capture::readFile(demoArchive(archive)));
    const HostChildResult intact = run(program, handoff);
    ASSERT_EQ(intact.status, 0) << intact.output;
    ASSERT_EQ(diagnostics(intact.output), "");
    const std::vector<uint8_t> picture = capture::readFile(folder / "capture" / "frame.png");

    const std::vector<testsupport::ArchiveMember> demo = demoMembers(archive);
    testsupport::ArchiveWriter members;
    for (const testsupport::ArchiveMember& m : demo)
      if (std::find(huge.begin(), huge.end(), m.name) == huge.end())
        members.add(m.name, m.bytes, m.param1, m.param2, m.param3);
    for (const std::string& name : huge) {
      const auto same = std::find_if(demo.begin(), demo.end(), [&](const testsupport::ArchiveMember& m) { return m.name == name; });
      members.add(name, std::vector<uint8_t>{}, same != demo.end() ? same->param1 : 0,
                  same != demo.end() ? same->param2 : 0, same != demo.end() ? same->param3 : 0);
    }
    const fs::path file = folder / "disc" / "DATA" / archive;
    fs::remove(file);
    members.writeSparse(file, huge.size(), claimed, head);
    const HostChildResult result = run(program, handoff);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(diagnostics(result.output), line);
    EXPECT_TRUE(capture::readFile(folder / "capture" / "frame.png") == picture) << "picture kept in " << folder;
    expectPeakNear(result, intact);
  }

  // The lines of a run that are not the start-up's own.
  static std::string diagnostics(const std::string& output) {
    std::istringstream in(output);
    std::string line, kept;
    while (std::getline(in, line))
      if (line.rfind("Disc: folder", 0) != 0 && line.rfind("Loading: ", 0) != 0 &&
          line.rfind("Storage system", 0) != 0 && line.rfind("Handoff, ", 0) != 0)
        kept += line + "\n";
    return kept;
  }

  // The captured picture shows the band across its middle row, with text
  // that keeps clear of the picture's left and right edges.
  void expectMessageScreen() {
    uint32_t width = 0, height = 0;
    const std::vector<uint8_t> rgb = readPngRgb((folder / "capture" / "frame.png").string(), width, height);
    ASSERT_EQ(rgb.size(), 640u * 448u * 3u);
    auto at = [&](uint32_t x, uint32_t y) { return rgb.data() + (size_t(y) * 640 + x) * 3; };
    // The picture fills x 20 to 619 of the capture, inside its border.
    EXPECT_TRUE(isBand(at(40, 224))) << "picture kept in " << folder;
    int inked = 0;
    uint32_t left = 640, right = 0;
    for (uint32_t y = 0; y < 448; ++y)
      for (uint32_t x = 0; x < 640; ++x)
        if (isInk(at(x, y))) {
          ++inked;
          left = std::min(left, x);
          right = std::max(right, x);
        }
    EXPECT_GT(inked, 1000) << "picture kept in " << folder;
    EXPECT_GE(left, 30u);
    EXPECT_LE(right, 610u);
  }

  fs::path folder;
};

TEST_F(DamagedDiscRun, BoardProgramWithAGarbageArchiveSaysSoOnce) {
  damage("TIVVERY.SR", {0xD9, 0xB4, 0x1D, 0x1C, 0x7E, 0xA3, 0x8A});
  const HostChildResult result = run("TIVVERY");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(diagnostics(result.output),
            "archive: Tivvery.sr is not an archive (no record count, record size and base at its start)\n");
  expectMessageScreen();
}

// The demo disc's archive with one byte of its header line damaged. A
// letter for the base's last digit ("4572" read as 457) would put every
// member inside the index: the board says so instead. The byte after the
// base is skipped whatever it is: with a letter for the line end the program
// runs as on the intact disc.
TEST_F(DamagedDiscRun, BoardProgramWithADamagedHeaderLine) {
  std::ifstream in(demoArchive("TIVVERY.SR"), std::ios::binary);
  const std::vector<uint8_t> archive{std::istreambuf_iterator<char>(in), {}};
  const auto lineEnd = std::find(archive.begin(), archive.end(), uint8_t('\n'));
  ASSERT_NE(lineEnd, archive.end());
  ASSERT_TRUE(std::isdigit(*(lineEnd - 1)));
  const HostChildResult intact = run("TIVVERY");
  ASSERT_EQ(intact.status, 0) << intact.output;
  ASSERT_EQ(diagnostics(intact.output), "");
  const std::vector<uint8_t> picture = capture::readFile(folder / "capture" / "frame.png");
  const std::vector<uint8_t> sound = capture::readFile(folder / "capture" / "sound.wav");
  struct Case { const char* what; ptrdiff_t at; const char* line; };
  const Case cases[] = {
      {"last digit of the base", -1, "archive: Tivvery.sr is damaged (record 0: member lies inside the header or index)\n"},
      {"line end", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> damaged = archive;
    damaged[size_t(lineEnd - archive.begin() + c.at)] = 'x';
    damage("TIVVERY.SR", damaged);
    const HostChildResult result = run("TIVVERY");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(diagnostics(result.output), c.line);
    if (*c.line) {
      expectMessageScreen();
    } else {
      EXPECT_TRUE(capture::readFile(folder / "capture" / "frame.png") == picture) << "picture kept in " << folder;
      EXPECT_TRUE(capture::readFile(folder / "capture" / "sound.wav") == sound);
    }
  }
}

TEST_F(DamagedDiscRun, VeskalGameWithADamagedArchiveShowsTheMessageScreen) {
  damage("MAIN.SR", testsupport::bytesOf("1 30 0\n"));
  // VESKAL handed its game 0 (Plinset) as the game to start.
  const HostChildResult result = run("VESKAL", veskalGame(0));
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(diagnostics(result.output), "archive: main.sr is damaged (index runs past the end of the file)\n");
  expectMessageScreen();
}

// An archive the file layer refuses (not a regular file, or too large for
// it) is named in one line with the reason, and the board then fails as with
// a missing archive: no wait on a FIFO, no second line from the archive.
TEST_F(DamagedDiscRun, BoardProgramWithAnUnreadableArchiveSaysWhyOnce) {
  testsupport::DiscBuilder disc(folder / "disc");
  for (const testsupport::UnreadableEntry& e : testsupport::kUnreadableEntries) {
    SCOPED_TRACE(e.what);
    disc.unreadable("DATA/TIVVERY.SR", e.kind);
    const HostChildResult result = run("TIVVERY");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(diagnostics(result.output), std::string("Could not open cdrom0:\\DATA\\TIVVERY.SR;1") + e.reason + "\n");
    expectMessageScreen();
  }
}

// An icon that is a FIFO is refused at once: the run goes on past it, and a
// stop then ends it with status 0 and its capture.
TEST_F(DamagedDiscRun, FifoIconNeitherHoldsUpTheRunNorItsStop) {
  testsupport::DiscBuilder(folder / "disc").unreadable("ICONS/STATIC.ICO", testsupport::Unreadable::Fifo);
  HostChild child = start("VESKAL", {}, 0);
  EXPECT_TRUE(hostChildWaitForOutput(child, "Loading: cdrom0:\\ICONS\\COPY.ICO;1\n", 30));
  hostSignalChild(child, SIGTERM);
  const HostChildResult result = hostFinishChildWithin(child, 30);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(diagnostics(result.output), "LoadFile, Unable to open file cdrom0:\\ICONS\\STATIC.ICO;1 (not a regular file)\n");
  uint32_t width = 0, height = 0;
  EXPECT_EQ(readPngRgb((folder / "capture" / "frame.png").string(), width, height).size(), 640u * 448u * 3u);
}

TEST_F(DamagedDiscRun, VeskalSamplesThatClaimTooMuchAreNotLoaded) {
  struct Case {
    const char* what;
    uint8_t game;
    const char* archive;
    std::vector<std::string> huge;
    uint32_t claimed;
    const char* line;
  };
  const Case kCases[] = {
      {"a sample of 1.5 GB", 12, "SKELMOR.SR", {"sklm_10.wav"}, 1500000000,
       "Skelmor samples, sklm_10.wav: 1499999956 bytes of sample data, over 32 MiB, not loaded\n"},
      // 1.WAV, 30.WAV and 80.WAV of the demo disc load too, and the first two
      // of these; the third would pass the sum.
      {"ten samples of 16 MiB", 8, "FRANE2.SR",
       {"2.WAV", "3.WAV", "4.WAV", "10.WAV", "11.WAV", "12.WAV", "13.WAV", "14.WAV", "15.WAV", "16.WAV"}, 16777000,
       "Frane2 samples, 4.WAV: the samples loaded would pass 48 MiB; it and the others that do not fit are not "
       "loaded\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> head = testsupport::wavBytes(22050, 16, {});
    for (int i = 0; i < 4; ++i) head[40 + i] = uint8_t((c.claimed - 44) >> (8 * i));  // the data length
    expectHugeMembersLeftOut("VESKAL", veskalGame(c.game), c.archive, c.huge, c.claimed, head, c.line);
  }
}

TEST_F(DamagedDiscRun, BoardProgramSamplesStopAtTheSumTheyMayHold) {
  struct Case {
    const char* program;
    const char* archive;
    const char* samples;  // the ending of the sample members' names
    const char* line;
  };
  // Every sample member claims 12 MiB: HOLMG holds five of them, ZOFF two,
  // as its raw members take a mixer buffer of their own as well.
  const Case kCases[] = {
      {"HOLMG", "HOLMG.SR", ".wav",
       "CSound, ..\\..\\..\\..\\Sound\\Holmgard\\H014.wav: the samples held would pass 64 MiB; it and the others that "
       "do not fit are not loaded\n"},
      {"ZOFF", "ZOFF.SR", ".pcm",
       "CSound, ..\\..\\..\\..\\Sound\\Zoff\\Sample002.pcm: the samples held would pass 64 MiB; it and the others that "
       "do not fit are not loaded\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.program);
    std::vector<std::string> samples;
    for (const testsupport::ArchiveMember& m : demoMembers(c.archive))
      if (m.name.size() > 4 && m.name.compare(m.name.size() - 4, 4, c.samples) == 0) samples.push_back(m.name);
    expectHugeMembersLeftOut(c.program, {}, c.archive, samples, 12u << 20, {}, c.line);
  }
}

// VIVUD opens on Vorq's bonus pages (its gallery) and takes input from field
// 100; L1 twice goes back to the interviews, and Cross plays the first clip,
// which has ended by field 300 on the demo disc.
TEST_F(DamagedDiscRun, VivudClipsThatWouldTakeTooMuchEndWithOneLine) {
  std::ofstream(folder / "pads.txt") << "*100 -\n*2 1:l1\n*4 -\n*2 1:l1\n*20 -\n*2 1:cross\n";
  constexpr int kClipFields = 300;
  // The box that shows the next interview's still once the clip is over (the
  // page around it pulses with time).
  const auto stillBox = [&] {
    uint32_t width = 0, height = 0;
    const std::vector<uint8_t> rgb = readPngRgb((folder / "capture" / "frame.png").string(), width, height);
    std::vector<uint8_t> box;
    for (size_t y = 92; y < 246 && rgb.size() == 640u * 448u * 3u; ++y)
      box.insert(box.end(), rgb.begin() + ptrdiff_t((y * 640 + 322) * 3), rgb.begin() + ptrdiff_t((y * 640 + 540) * 3));
    return box;
  };
  const HostChildResult intact = run("VIVUD", {}, kClipFields);
  ASSERT_EQ(intact.status, 0) << intact.output;
  ASSERT_EQ(diagnostics(intact.output), "");
  const std::vector<uint8_t> still = stillBox();
  ASSERT_FALSE(still.empty());

  testsupport::ClipRecipe large;
  large.width = large.height = 2048;
  large.pictures = 36;  // more than the player queues
  const std::vector<uint8_t> largeClip = testsupport::makeClip(large);
  std::vector<uint8_t> growing = testsupport::makeClip(testsupport::ClipRecipe{});
  growing.insert(growing.end(), largeClip.begin(), largeClip.end());
  const std::vector<uint8_t> demoClip = demoVorqClip();
  ASSERT_GT(demoClip.size(), 3u * 8192);
  const std::vector<uint8_t> noPicture = clipWithoutAPicture(demoClip);
  // The demo clip with 6 MiB of padding at a quarter, a half and three
  // quarters of it: more than 8 MiB in all, but never without a picture for
  // that long.
  const std::vector<uint8_t> padding = clipPacks(demoClip, 0xBE, 6u << 20);
  std::vector<uint8_t> padded = demoClip;
  for (size_t quarter : {3u, 2u, 1u})
    padded.insert(padded.begin() + ptrdiff_t(demoClip.size() / 2048 * quarter / 4 * 2048), padding.begin(), padding.end());

  struct Case {
    const char* what;
    const std::vector<uint8_t>& clip;
    const char* problem;  // null: the clip plays
  };
  const Case kCases[] = {
      {"pictures of 2048 x 2048", largeClip, "pictures of more than 1024 x 768 pixels"},
      {"pictures growing to 2048 x 2048", growing, "damaged stream"},
      {"12 MiB without a picture", noPicture, "no picture in 8 MiB of the stream"},
      {"18 MiB of padding in three places", padded, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    replaceDiscFile("MOVIES/VORQ/VORQ-1.PSS", c.clip);
    const HostChildResult result = run("VIVUD", {}, kClipFields);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(diagnostics(result.output),
              c.problem ? "MPEG player, " + std::string(c.problem) + ": cdrom0:\\MOVIES\\VORQ\\VORQ-1.PSS;1\n" : "");
    EXPECT_TRUE(stillBox() == still) << "picture kept in " << folder;
    expectPeakNear(result, intact);
  }
}

// Where the system lets no thread start (a limit on the user's processes, a
// sandbox that refuses new threads), the clip's decoder cannot start: the clip
// ends with one line, as one that cannot be opened, and VIVUD goes on to the
// next interview's still. Without a thread the output watch has its timer.
TEST_F(DamagedDiscRun, VivudWhereNoThreadCanStartEndsTheClipWithOneLine) {
  std::ofstream(folder / "pads.txt") << "*100 -\n*2 1:l1\n*4 -\n*2 1:l1\n*20 -\n*2 1:cross\n";
  constexpr int kClipFields = 300;
  replaceDiscFile("MOVIES/VORQ/VORQ-1.PSS", {});
  fs::remove(folder / "disc" / "MOVIES" / "VORQ" / "VORQ-1.PSS");
  const HostChildResult unopened = run("VIVUD", {}, kClipFields);
  ASSERT_EQ(unopened.status, 0) << unopened.output;
  ASSERT_EQ(diagnostics(unopened.output), "MPEG player, unable to open cdrom0:\\MOVIES\\VORQ\\VORQ-1.PSS;1\n");
  const std::vector<uint8_t> still = capture::readFile(folder / "capture" / "frame.png");
  replaceDiscFile("MOVIES/VORQ/VORQ-1.PSS", demoVorqClip());
  HostChildStart how;
  how.prepare = testsupport::refuseNewThreads;
  HostChild child = start("VIVUD", {}, kClipFields, how);
  const HostChildResult result = hostFinishChildWithin(child, 60);
  EXPECT_EQ(result.status, 0) << result.output << result.errors;
  EXPECT_EQ(diagnostics(result.output),
            "MPEG player, the decoder cannot be started (Operation not permitted): cdrom0:\\MOVIES\\VORQ\\VORQ-1.PSS;1\n");
  EXPECT_EQ(result.errors, "");
  EXPECT_TRUE(capture::readFile(folder / "capture" / "frame.png") == still) << "picture kept in " << folder;
}

// True when a thread of `child` other than its main one waits in a write to
// its standard output or standard error.
bool anotherThreadWaitsInAWrite(const HostChild& child) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator("/proc/" + std::to_string(child.pid) + "/task", ec)) {
    const long tid = std::atol(e.path().filename().c_str());
    if (tid != child.pid && threadWaitsInAnOutputWrite(child.pid, tid)) return true;
  }
  return false;
}

// The line that waits on a full output may be another thread's: VIVUD's
// movie decoder says that a clip has no picture in its first 8 MiB while the
// main thread waits for the decoder. A stop ends the run in order all the
// same, with /proc and without it (the program knows its decoder's thread
// without asking /proc).
TEST_F(DamagedDiscRun, AStopEndsARunWhoseDecoderWaitsOnAFullOutput) {
  const std::vector<uint8_t> demoClip = demoVorqClip();
  ASSERT_GT(demoClip.size(), 8192u);
  replaceDiscFile("MOVIES/VORQ/VORQ-1.PSS", clipWithoutAPicture(demoClip));
  // The clip starts some 30,000 fields in (a second or two headless), long
  // after the test has filled the output behind the first lines.
  std::ofstream(folder / "pads.txt") << "*30000 -\n*2 1:l1\n*4 -\n*2 1:l1\n*20 -\n*2 1:cross\n";
  for (bool withProc : {true, false}) {
    SCOPED_TRACE(withProc ? "with /proc" : "without /proc");
    if (!withProc && !testsupport::programsRunWithoutProc()) {
      std::printf("(no program of this build can be started without /proc here: left out)\n");
      continue;
    }
    fs::remove_all(folder / "capture");
    HostChildStart how;
    how.keepChildEnds = true;
    if (!withProc) how.prepare = testsupport::hideProc;
    HostChild child = start("VIVUD", {}, 0, how);
    ASSERT_TRUE(hostChildWaitForOutput(child, "Loading: cdrom0:\\ICONS\\COPY.ICO;1\n", 30))
        << hostFinishChildWithin(child, 1).output;
    std::string why;
    ASSERT_TRUE(hostFillChildOutput(child, why)) << why;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!anotherThreadWaitsInAWrite(child) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(anotherThreadWaitsInAWrite(child)) << "the decoder never waited in its line";
    hostSignalChild(child, SIGTERM);
    const bool ended = hostChildWaitForEnd(child, 20);
    const HostChildResult result = hostFinishChildWithin(child, 0);
    EXPECT_TRUE(ended) << "still running 20 s after the stop";
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_TRUE(fs::is_regular_file(folder / "capture" / "frame.png"));
    EXPECT_TRUE(fs::is_regular_file(folder / "capture" / "sound.wav"));
  }
}

}  // namespace
}  // namespace damaged_disc_run_test
