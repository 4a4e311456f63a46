// The game interface: ROM loading from "main.sr", the 6809 boards' build
// and reset, the dispatch to the Z80 boards, GetGamePlayers and ClearScores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "archive_writer.h"
#include "blitters.h"
#include "board6809.h"
#include "board_fixture.h"
#include "boards6809.h"
#include "boardsz80.h"
#include "cpu6800.h"
#include "cpu6809.h"
#include "devices.h"
#include "frane2_tiles.h"
#include "game_interface.h"
#include "menu_frame.h"
#include "renderers.h"
#include "test_programs.h"
#include "video.h"

namespace {

using boardtest::BoardTest;

class GameInterface : public BoardTest {
protected:
    // LoadROMData with the output it printed.
    int load(int g, std::string& output)
    {
        // Both out-pointers start null, so the checks below prove that LoadROMData hands back the
        // fixed MainROMBuffer and SoundROMBuffer rather than other storage.
        uint8_t* mainROM = nullptr;
        uint8_t* soundROM = nullptr;
        // Loader failures print lines on stdout, and the tests compare that text exactly, so
        // everything printed during the load is captured and returned.
        testing::internal::CaptureStdout();
        const int result = LoadROMData(g, &mainROM, &soundROM);
        output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(mainROM, MainROMBuffer);
        EXPECT_EQ(soundROM, SoundROMBuffer);
        return result;
    }
    // True when each of the n bytes equals v; with n of zero std::all_of returns true, so an empty
    // range always passes.
    static bool allBytes(const uint8_t* p, size_t n, uint8_t v)
    {
        return std::all_of(p, p + n, [v](uint8_t b) { return b == v; });
    }
};

TEST_F(GameInterface, LoadsEachGamesMembers)
{
    // The shared test archive plus skelmor.dat, a 3000-byte pattern member that game 12 loads
    // further down.
    testsupport::ArchiveWriter archive = boardtest::TestProgramArchive();
    archive.add("skelmor.dat", testsupport::patternBytes(3000, 7));
    disc.archive("main.sr", archive);
    // Built once before the loop because game 8's sound buffer is compared against game 3's sound
    // image.
    const testprograms::GameImages frane = testprograms::BuildGameImages(3);
    std::string output;

    // Games 0 through 8 must each load with nothing printed, their main image at the start of the
    // buffer and zeros to its end.
    for (int g = 0; g < 9; ++g) {
        SCOPED_TRACE(g);
        const testprograms::GameImages images = testprograms::BuildGameImages(g);
        ASSERT_EQ(load(g, output), 1);
        EXPECT_EQ(output, "");
        EXPECT_TRUE(std::equal(images.main.begin(), images.main.end(), MainROMBuffer));
        // The zeros past the image show that the loader clears the rest of the buffer, so a
        // shorter image cannot leave bytes of the game loaded before it.
        EXPECT_TRUE(allBytes(MainROMBuffer + images.main.size(), sizeof MainROMBuffer - images.main.size(), 0));
        // Game 8 shares game 3's sound member.
        const std::vector<uint8_t>& sound = g == 8 ? frane.sound : images.sound;
        EXPECT_TRUE(std::equal(sound.begin(), sound.end(), SoundROMBuffer));
    }
    // Game 12 has no sound image: the sound buffer keeps what it held.
    std::memset(SoundROMBuffer, 0x5A, sizeof SoundROMBuffer);
    EXPECT_EQ(load(12, output), 1);
    // Byte 2999 is the last of the 3000-byte member, and the zero check that follows starts
    // exactly where that member ends.
    EXPECT_EQ(MainROMBuffer[2999], testsupport::patternBytes(3000, 7)[2999]);
    EXPECT_TRUE(allBytes(MainROMBuffer + 3000, sizeof MainROMBuffer - 3000, 0));  // nothing stale behind it
    EXPECT_TRUE(allBytes(SoundROMBuffer, sizeof SoundROMBuffer, 0x5A));
    // Games 9 and 14 name no members.
    for (int g : {9, 14}) {
        // The 0x11 marker survives because a game with no members copies nothing, yet the load
        // still reports 1.
        std::memset(MainROMBuffer, 0x11, 16);
        EXPECT_EQ(load(g, output), 1);
        EXPECT_EQ(MainROMBuffer[0], 0x11);
    }
}

TEST_F(GameInterface, MissingMembersLeaveNoStaleImage)
{
    std::string output;
    // A good load first, so the buffers hold an image and BoardNotRunning is clear; the failing
    // load that follows must then wipe both buffers and set the message.
    ASSERT_EQ(load(0, output), 1);
    EXPECT_EQ(BoardNotRunning(), nullptr);
    // brimmo.dat is not in the test archive.
    EXPECT_EQ(load(10, output), 0);
    // The printed line carries a "VESKAL: " prefix and a newline, while BoardNotRunning returns
    // the same reason without either.
    EXPECT_EQ(output, "VESKAL: ROM member brimmo.dat is missing; the board does not run\n");
    EXPECT_STREQ(BoardNotRunning(), "ROM member brimmo.dat is missing; the board does not run");
    EXPECT_TRUE(allBytes(MainROMBuffer, sizeof MainROMBuffer, 0));
    EXPECT_TRUE(allBytes(SoundROMBuffer, sizeof SoundROMBuffer, 0));
    // A missing sound member blanks the sound image only.
    testsupport::ArchiveWriter archive;
    archive.add("plinset.dat", testsupport::patternBytes(100, 3));
    disc.archive("main.sr", archive);
    // The 0x22 fill shows that the missing sound member zeros the sound buffer rather than leaving
    // its old contents.
    std::memset(SoundROMBuffer, 0x22, sizeof SoundROMBuffer);
    EXPECT_EQ(load(0, output), 0);
    EXPECT_EQ(output,
              "VESKAL: ROM member plinset.dat is too short (100 of 50176 bytes); the rest reads as zeros\n"
              "VESKAL: ROM member plinset.snd is missing; the board does not run\n");
    // The short main member's 100 bytes are still copied; only the remainder reads as zeros.
    EXPECT_EQ(MainROMBuffer[99], testsupport::patternBytes(100, 3)[99]);
    EXPECT_TRUE(allBytes(SoundROMBuffer, sizeof SoundROMBuffer, 0));
    // No archive at all: the file layer's line only.
    std::filesystem::remove(disc.root() / "DATA" / "MAIN.SR");
    std::memset(MainROMBuffer, 0x33, sizeof MainROMBuffer);
    EXPECT_EQ(load(0, output), 0);
    // With the archive file gone, only the file layer prints its line, but BoardNotRunning still
    // names the archive as the reason.
    EXPECT_EQ(output, "Could not open cdrom0:\\DATA\\MAIN.SR;1\n");
    EXPECT_STREQ(BoardNotRunning(), "archive main.sr cannot be opened; the board does not run");
    EXPECT_TRUE(allBytes(MainROMBuffer, sizeof MainROMBuffer, 0));
    // The menu names no member: it runs whatever main.sr is like.
    EXPECT_EQ(load(kMenuGame, output), 0);
    EXPECT_EQ(BoardNotRunning(), nullptr);
    // A blank board is built without harm.
    load(0, output);
    InitEmulator(0, MainROMBuffer, SoundROMBuffer);
    game = 0;
    passes(3);
}

// Damaged discs through the game switch: each gives one line. A game whose
// archive or member cannot be read shows the message screen, runs no frame,
// plays silence and keeps its saved scores; one whose member is short runs
// with the rest of its image read as zeros.
TEST_F(GameInterface, DamagedDiscsGiveOneLineAndTheMessageScreen)
{
    // with() copies the good archive, replaces the bytes of the member called name and can put an
    // extra record called first ahead of all the others.
    const testsupport::ArchiveWriter& good = boardtest::TestProgramArchive();
    auto with = [&](const char* name, std::vector<uint8_t> bytes, const char* first = nullptr,
                    std::vector<uint8_t> firstBytes = {}) {
        testsupport::ArchiveWriter archive;
        if (first)
            archive.add(first, firstBytes);
        for (const testsupport::ArchiveMember& m : good.members())
            archive.add(m.name, m.name == name ? bytes : m.bytes);
        return archive.build();
    };
    // The first member's bytes serve as the full plinset.dat image; the short case keeps its first
    // 0xC000 (49152) bytes, which gives the "49152 of 50176" line.
    const std::vector<uint8_t> plinset = good.members()[0].bytes;
    struct Case {
        const char* what;
        int game;
        std::vector<uint8_t> archive;
        const char* printed;
        const char* screen;  // null: the board runs
    };
    // The first two cases damage the archive itself, the next four damage one member (empty
    // members stop the board, short ones still run), and the last adds a prefix-named record.
    const Case kCases[] = {
        {"seven bytes of garbage", 0, {0xD9, 0xB4, 0x1D, 0x1C, 0x7E, 0xA3, 0x8A},
         "archive: main.sr is not an archive (no record count, record size and base at its start)\n",
         "archive main.sr is not an archive; the board does not run"},
        {"index past the end", 3, testsupport::bytesOf("1 30 0\n"),
         "archive: main.sr is damaged (index runs past the end of the file)\n",
         "archive main.sr is damaged; the board does not run"},
        {"empty main member", 0, with("plinset.dat", {}),
         "VESKAL: ROM member plinset.dat is empty; the board does not run\n",
         "ROM member plinset.dat is empty; the board does not run"},
        {"empty sound member", 4, with("kaltivor.snd", {}),
         "VESKAL: ROM member kaltivor.snd is empty; the board does not run\n",
         "ROM member kaltivor.snd is empty; the board does not run"},
        {"short main member", 0, with("plinset.dat", std::vector<uint8_t>(plinset.begin(), plinset.begin() + 0xC000)),
         "VESKAL: ROM member plinset.dat is too short (49152 of 50176 bytes); the rest reads as zeros\n", nullptr},
        {"short sound member", 5, with("murgaste.snd", std::vector<uint8_t>(0x1000, 0x12)),
         "VESKAL: ROM member murgaste.snd is too short (4096 of 20480 bytes); the rest reads as zeros\n", nullptr},
        // A damaged record whose name is a prefix of the member's answers
        // for nothing, however early it stands.
        {"short-named record first", 0, with("plinset.dat", plinset, "plinset", std::vector<uint8_t>(9, 0xEE)), "",
         nullptr},
    };
    // Capture spans the switch, four passes and ClearScores, so each case must print exactly its
    // one line, or nothing at all for the prefix case.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        disc.archive("main.sr", c.archive);
        testing::internal::CaptureStdout();
        switchTo(c.game);
        std::memset(CMOS, 0x07, size_t(CMOSDataSize));  // the saved scores the game switch puts in
        passes(4);
        ClearScores(c.game);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed, c.printed);
        if (!c.screen) {
            EXPECT_EQ(BoardNotRunning(), nullptr);
            // A running board draws something other than the backdrop colour 1 at this point.
            EXPECT_NE(pixel(100, 100), 1);
            continue;
        }
        EXPECT_STREQ(BoardNotRunning(), c.screen);
        // CMOS still holding 0x07 after four passes and ClearScores shows that a stopped board
        // runs no frame and clears no score.
        EXPECT_TRUE(allBytes(CMOS, size_t(CMOSDataSize), 0x07)) << "no frame ran, no score was cleared";
        EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](int16_t v) { return v == 0; }));
        // Four passes of kSamplesPerPass samples each are still produced, every one of them zero.
        EXPECT_EQ(left.size(), size_t(4 * boardtest::kSamplesPerPass));
        EXPECT_EQ(GetGamePlayers(c.game), 0);
        // The backdrop, and the band across the middle of the 236 visible rows.
        EXPECT_EQ(pixel(2, 10), 1);
        EXPECT_EQ(pixel(2, 124), 2);
        // Palette entry 3 is the ink counted below; its red component is fixed at 232.
        EXPECT_EQ(EmulatorRed[3], 232);
        // Counts ink pixels in rows 80 to 169 across the 304 visible columns; more than 300 such
        // pixels shows the band was drawn.
        int inked = 0;
        for (int line = 80; line < 170; ++line)
            for (int x = 0; x < 304; ++x)
                inked += pixel(x, line) == 3;
        EXPECT_GT(inked, 300);
        EXPECT_EQ(pixel(310, 124), 1) << "the band stays inside the 304 visible columns";
    }
}

TEST_F(GameInterface, BuildsEachBoardsBinding)
{
    struct Case {
        int game;
        uint16_t scanLine, pia, pia2;
        uint8_t scanStep;
        std::vector<int> exitLines;
        uint8_t blitterXor;
        uint16_t cmos;
    };
    const Case kCases[] = {
        {0, 0xCB00, 0xC80C, 0xC80E, 4, {0x00}, 4, 0xCC00},
        {1, 0xC800, 0xCC00, 0xCC02, 4, {0x00}, 4, 0xC400},
        {3, 0xCB00, 0xC80C, 0xC80E, 4, {0x40}, 4, 0xCC00},
        {5, 0xCB00, 0xC80C, 0xC80E, 4, {0x00, 0x40, 0x80, 0xC0}, 4, 0xCC00},
        {6, 0xCB00, 0xC80C, 0xC80E, 4, {0x00}, 0, 0xCC00},
        {7, 0xCB00, 0xC80C, 0xC80E, 4, {0x00, 0x80}, 0, 0xCC00},
        {8, 0xCBE0, 0xC984, 0xC980, 2, {0x40}, 4, 0xCC00},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.game);
        // 0xAA across SRAM from 0xB000 to 0xFFFF lets the checks below show that build clears this
        // area before it places the sound program.
        std::memset(SRAM + 0xB000, 0xAA, 0x5000);
        build(c.game);
        EXPECT_EQ(bus6809.ScanLine, RAM + c.scanLine);
        EXPECT_EQ(bus6809.InterruptPIA, RAM + c.pia);
        EXPECT_EQ(bus6809.InterruptPIA2, RAM + c.pia2);
        EXPECT_EQ(bus6809.ScanStep, c.scanStep);
        std::vector<int> exits;
        for (int line = 0; line < 256; ++line)
            if (bus6809.FrameExit[line])
                exits.push_back(line);
        EXPECT_EQ(exits, c.exitLines);
        // Game 8's BlitterXOR is left unchecked.
        if (c.game != 8) {
            EXPECT_EQ(BlitterXOR, c.blitterXor);
        }
        EXPECT_EQ(CMOS, RAM + c.cmos);
        EXPECT_EQ(CMOSDataSize, 1024);
        EXPECT_EQ(cpu6809.gameID, c.game);
        // The sound program at the top of SRAM, the rest of the image cleared.
        const testprograms::GameImages images = testprograms::BuildGameImages(c.game);
        // Game 5 puts its sound program at 0xB000 and the others at 0xF000; for game 5 the zero
        // check below covers an empty range.
        const uint32_t soundAt = c.game == 5 ? 0xB000 : 0xF000;
        EXPECT_TRUE(std::equal(images.sound.begin(), images.sound.end(), SRAM + soundAt));
        EXPECT_TRUE(allBytes(SRAM + 0xB000, soundAt - 0xB000, 0));
        // Every block base starts out pointing at the start of RAM.
        for (uint8_t* base : bus6809.blockBase)
            EXPECT_EQ(base, RAM);
    }
    // Initial port values: data port and input shadow.
    EXPECT_EQ(RAM[0xC984], 0xFF);
    EXPECT_EQ(RAM[0xC9A4], 0xFF);
    EXPECT_EQ(RAM[0xC980], 1);
    EXPECT_EQ(RAM[0xC9A0], 1);
}

TEST_F(GameInterface, DeviceTablesByGame)
{
    struct Case {
        int game;
        uint32_t address;
        DeviceWriteHandler handler;
    };
    const Case kCases[] = {
        {0, 0xC000, CLUT},        {0, 0xC3FF, CLUT},          {0, 0xC400, UNUSED},       {0, 0xC800, PIAS},
        {0, 0xC9FF, BANK},        {0, 0xCA00, BLITTER},       {0, 0xCB00, UNUSED},       {0, 0xCC00, BATTERY},
        {0, 0xD000, UNUSED},      {0, 0x10000, UNUSED},       {1, 0xC000, CLUT},         {1, 0xC400, BATTERY},
        {1, 0xC800, UNUSED},      {1, 0xCA00, UNUSED},        {1, 0xCC00, PIAS},         {1, 0xCD00, UNUSED},
        {1, 0xD000, VlqBank},     {1, 0xD001, UNUSED},        {2, 0xC900, BANK},         {2, 0xCA00, UNUSED},
        {5, 0xD000, BATTERY},     {5, 0xDFFF, BATTERY},       {5, 0xE000, UNUSED},       {7, 0xC900, VorthanBANK},
        {7, 0xCA00, VorthanBLITTER}, {8, 0xC000, Background}, {8, 0xC7FF, Background},   {8, 0xC800, Frane2BANK},
        {8, 0xC87F, Frane2BANK},  {8, 0xC880, Frane2BLITTER}, {8, 0xC900, UNUSED},       {8, 0xC980, Frane2PIAS},
        {8, 0xCB00, BATTERY},     {8, 0xCB40, SROLLL},        {8, 0xCB80, UNUSED},       {8, 0xCBE0, UNUSED},
        {8, 0xCC00, BATTERY},     {8, 0xD000, UNUSED},
    };
    // Tracks the last game built so that consecutive cases of one game share a build; the table is
    // grouped by game for that reason.
    int built = -1;
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "game " << c.game << " " << std::hex << c.address);
        if (built != c.game)
            build(built = c.game);
        // The table is indexed by address minus 0xC000 and reaches at least 0x10000 (index
        // 0x4000), which reads UNUSED for game 0.
        EXPECT_EQ(bus6809.DeviceHandler[c.address - 0xC000], c.handler);
    }
    // Game 8's video counter lies where the game cannot write.
    build(8);
    // 0xCBE0 is game 8's ScanLine in the binding test above, and its handler here is UNUSED, so
    // the write leaves the counter byte unchanged.
    write(0xCBE0, 0x55);
    EXPECT_NE(RAM[0xCBE0], 0x55);
}

TEST_F(GameInterface, PatchesTrapsAndTheReset)
{
    struct Patch {
        int game;
        uint32_t offset;
        uint8_t bytes[2];
    };
    // Offsets past 0xFFFF, such as 0x134DE, land in the RAM area above 0x10000 that holds the
    // banked image.
    constexpr Patch kPatches[] = {{1, 0xE7C5, {0x27, 0xFC}}, {1, 0x134DE, {0xAF, 0xB4}}, {2, 0x10013, {0x27, 0xFC}},
                                  {4, 0xD19F, {0x25, 0xFA}}};
    for (const Patch& p : kPatches) {
        SCOPED_TRACE(p.game);
        build(p.game);
        EXPECT_EQ(RAM[p.offset], p.bytes[0]);
        EXPECT_EQ(RAM[p.offset + 1], p.bytes[1]);
    }
    // One trap address for each of games 0 to 8; build writes 0x01 there and keeps the displaced
    // program byte in breakByte.
    constexpr uint32_t kFirstTraps[9] = {0xF057, 0xF662, 0xF50B, 0xF05F, 0xF469, 0xF05A, 0xF063, 0xF361, 0xF026};
    for (int g = 0; g < 9; ++g) {
        SCOPED_TRACE(g);
        const std::vector<uint8_t> file = testprograms::BuildGameImages(g).main;
        build(g);
        EXPECT_EQ(RAM[kFirstTraps[g]], 0x01);
        // The main image is loaded at 0xD000, so the original byte sits in the file at the address
        // minus 0xD000; for game 0 that is 0xF057 - 0xD000 = 0x2057.
        EXPECT_EQ(cpu6809.breakByte, file[kFirstTraps[g] - 0xD000]);
        EXPECT_EQ(bus6809.RestartBase, 0);
        // RestartOrder points at this game's entry in RestartLists, and RestartBase starts at 0.
        EXPECT_EQ(bus6809.RestartOrder, RestartLists[g]);
    }
    // The reset starts at the word at 0xFFFC, with both mailbox slots empty.
    build(0);
    // The PC comes from 0xFFFC and 0xFFFD read high byte first, giving 0xD410; reading the word
    // one byte later would give 0x10E0 instead.
    RAM[0xFFFC] = 0xD4;
    RAM[0xFFFD] = 0x10;
    RAM[0xFFFE] = 0xE0;
    // Non-zero sound state shows that the reset sets both mailbox indexes to 63 and the sound PC
    // to 0.
    cpu6800.SoundIndex = 5;
    cpu6800.AltSoundIndex = 7;
    cpu6800.sregPC = 0xF123;
    ResetCPU(0);
    EXPECT_EQ(Current6809PC(), 0xD410);
    EXPECT_EQ(cpu6809.regFI, 0x50);
    EXPECT_EQ(cpu6800.SoundIndex, 63);
    EXPECT_EQ(cpu6800.AltSoundIndex, 63);
    EXPECT_EQ(cpu6800.sregPC, 0);
    // Re-arming puts the trapped byte back first.
    RAM[0xF057] = 0x01;
    cpu6809.breakByte = 0x9C;
    ResetCPU(0);
    EXPECT_EQ(RAM[0xF057], 0x01);
    EXPECT_EQ(cpu6809.breakByte, 0x9C);
    // Velquard waits for command 0 after its build.
    build(1);
    // Right after game 1's build SoundIndex is 0, unlike the 63 that ResetCPU leaves.
    EXPECT_EQ(cpu6800.SoundIndex, 0);
}

TEST_F(GameInterface, FraneRevisionCopiesItsProgramAndBankedRom)
{
    build(3);
    const std::vector<uint8_t> file = testprograms::BuildGameImages(3).main;
    RAM[0xF100] = 0x77;
    // FraneROM(1) copies 0x2000 bytes from file offset 0xC400 to 0xD000 and 0x9000 bytes from
    // 0xF400 to 0x10000; FraneROM(0) copies the same lengths from offsets 0 and 0x3000.
    EXPECT_EQ(FraneROM(1), 1);
    EXPECT_TRUE(std::equal(file.begin() + 0xC400, file.begin() + 0xE400, RAM + 0xD000));
    EXPECT_TRUE(std::equal(file.begin() + 0xF400, file.begin() + 0x18400, RAM + 0x10000));
    EXPECT_EQ(RAM[0xF100], 0x77);  // 0xF000-0xFFFF untouched
    FraneROM(0);
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 0x2000, RAM + 0xD000));
    EXPECT_TRUE(std::equal(file.begin() + 0x3000, file.begin() + 0xC000, RAM + 0x10000));
}

TEST_F(GameInterface, PlayersInPlayByGame)
{
    struct Case {
        int game;
        std::map<uint16_t, uint8_t> pokes;
        int players;
    };
    // Each case sets a few bytes on cleared RAM; a second byte can raise the count or reset it to
    // 0, and games 14 and 20 give 35 whatever is set.
    const Case kCases[] = {
        {0, {}, 0},
        {0, {{0x9800, 0x80}}, 1},
        {0, {{0x9800, 0x80}, {0x9865, 0x78}}, 2},
        {1, {{0xA08B, 3}}, 3},
        {1, {{0xA08B, 3}, {0xA0BA, 0x80}}, 0},
        {2, {{0x9C67, 2}}, 2},
        {2, {{0x9C67, 2}, {0x9C91, 0x80}}, 0},
        {3, {{0xA090, 0x80}, {0xA052, 1}}, 1},
        {3, {{0xA090, 0x80}, {0xA052, 1}, {0xA05C, 9}}, 3},
        {3, {{0xA052, 1}}, 0},
        {4, {{0x983F, 1}}, 1},
        {4, {{0x983F, 1}, {0x9859, 0x80}}, 0},
        {5, {}, 0},
        {5, {{0x988A, 1}}, 1},
        {5, {{0x988A, 1}, {0xA00A, 0xB4}}, 2},
        {5, {{0x988A, 1}, {0x9896, 1}}, 0},
        {6, {{0x9839, 0x80}}, 3},
        {6, {{0x9839, 0x82}}, 1},
        {6, {{0x9839, 0x02}}, 0},
        {7, {}, 1},
        {7, {{0x973C, 1}}, 2},
        {7, {{0x9745, 0x80}}, 0},
        {8, {{0xA02F, 0x80}, {0xA064, 1}}, 2},
        {8, {{0xA05A, 1}}, 0},
        {9, {{0xE048, 0x81}}, 1},
        {9, {{0xE048, 0x89}}, 2},
        {9, {{0xE048, 0x88}}, 0},
        {9, {{0xE048, 0x01}}, 0},
        {10, {}, 0},
        {10, {{0xE4A7, 1}}, 1},
        {10, {{0xE4A7, 1}, {0xE3F2, 1}}, 2},
        {10, {{0xE4A7, 1}, {0xE3BD, 1}}, 0},
        {11, {}, 0},
        {11, {{0xF418, 1}}, 1},
        {12, {{0xE49C, 1}, {0xE4EC, 3}, {0xE53C, 5}}, 5},
        {12, {{0xE49C, 4}}, 0},
        {12, {{0xE4EC, 2}}, 2},
        {13, {}, 0},
        {13, {{0xC393, 1}}, 1},
        {13, {{0xC393, 1}, {0xC470, 1}}, 2},
        {14, {{0x9800, 0x80}}, 35},
        {20, {}, 35},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "game " << c.game << ", " << c.pokes.size() << " bytes set");
        // RAM is cleared before each case so that only the listed bytes differ.
        ClearMachineMemory();
        for (auto [address, value] : c.pokes)
            RAM[address] = value;
        EXPECT_EQ(GetGamePlayers(c.game), c.players);
    }
}

TEST_F(GameInterface, Z80GamesRunOnEverySecondPassAndKeepTheirPalette)
{
    InitEmulator(10, MainROMBuffer, SoundROMBuffer);  // a blank Z80 board
    game = 10;
    VrxRed[7] = 0x42;
    // Each DoCPU on a Z80 game toggles the divider, 0 to 1 and back, and copies VrxRed into
    // EmulatorRed on both passes.
    VrxFrameDivider = 0;
    DoCPU(10, controls, xaxis, yaxis);
    EXPECT_EQ(VrxFrameDivider, 1);
    EXPECT_EQ(EmulatorRed[7], 0x42);
    // Zeroing the entry shows that the copy also happens on the pass where the game does not run.
    EmulatorRed[7] = 0;  // the palette comes in on the pass that does not run too
    DoCPU(10, controls, xaxis, yaxis);
    EXPECT_EQ(VrxFrameDivider, 0);
    EXPECT_EQ(EmulatorRed[7], 0x42);
    // While the divider is 1 and the game runs, its surface is left alone;
    // while it is paused it is drawn on every pass.
    struct Case {
        int32_t divider, paused;
        bool drawn;
    };
    // Only divider 1 with the game not paused leaves the surface alone; the other three
    // combinations draw.
    constexpr Case kDrawn[] = {{1, 0, false}, {1, 1, true}, {0, 0, true}, {0, 1, true}};
    for (int g : {10, 12, 13}) {  // game 11 draws nothing of a blank board
        InitEmulator(g, MainROMBuffer, SoundROMBuffer);
        for (const Case& c : kDrawn) {
            SCOPED_TRACE(::testing::Message() << "game " << g << " divider " << c.divider << " paused " << c.paused);
            VrxFrameDivider = c.divider;
            EmulationPaused = c.paused;
            // The 0xEE fill makes any drawing visible as a changed byte.
            std::fill(surface.begin(), surface.end(), 0xEE);
            UpdateFrame(g, surface.data(), boardtest::kSurfaceWidth, boardtest::kSurfaceHeight);
            EXPECT_EQ(allBytes(surface.data(), surface.size(), 0xEE), !c.drawn);
        }
    }
    // Cleared so that the calls below are not treated as paused.
    EmulationPaused = 0;
    // Game 11's fixed colours and its icon palette.
    InitEmulator(11, MainROMBuffer, SoundROMBuffer);
    // One DoCPU sets game 11's fixed entries 33 to 35 to full intensity and entry 80 from
    // IconPaletteBase[2].
    DoCPU(11, controls, xaxis, yaxis);
    EXPECT_EQ(VrxGreen[33], 255);
    EXPECT_EQ(VrxBlue[34], 255);
    EXPECT_EQ(VrxRed[35], 255);
    EXPECT_EQ(VrxRed[80], IconPaletteBase[2]);
}

TEST_F(GameInterface, MenuTakesTheFourPadsCombined)
{
    switchTo(kMenuGame);
    // Each pad sets a different bit, so the combined word is their OR: 0x40 | 0x800 | 0x40000 |
    // 0x1000000 = 0x1040840.
    const uint32_t pads[4] = {0x40, 0x800, 0x40000, 0x1000000};
    std::copy(pads, pads + 4, controls);
    DoCPU(kMenuGame, controls, xaxis, yaxis);  // still fading in: the word is only kept
    EXPECT_EQ(uint32_t(last_controls), 0x1040840u);
}

TEST_F(GameInterface, ClearScoresOfTheZ80Games)
{
    ClearMachineMemory();
    // The 0xEE fills mark where each clear begins and ends; the source rows hold i at 0x7BC and i
    // + 1 at 0x13BC, so every copied value reveals its index.
    std::memset(RAM + 0xE000, 0xEE, 0x2000);
    std::memset(RAM + 0xC600, 0xEE, 0x400);
    for (int i = 0; i < 0x100; ++i) {
        RAM[0x7BC + i] = uint8_t(i);
        RAM[0x13BC + i] = uint8_t(i + 1);
    }
    // Game 10 zeros exactly 60 bytes from 0xE014, leaving the bytes on either side untouched.
    ClearScores(10);
    EXPECT_TRUE(allBytes(RAM + 0xE014, 60, 0));
    EXPECT_EQ(RAM[0xE013], 0xEE);
    EXPECT_EQ(RAM[0xE014 + 60], 0xEE);
    // Game 13 copies source entries 24 to 83 to the same offsets from 0xC600 and then zeros 310
    // bytes from 0xC654, which is 0xC600 + 84.
    ClearScores(13);
    EXPECT_EQ(RAM[0xC600 + 24], 24);
    EXPECT_EQ(RAM[0xC600 + 83], 83);
    EXPECT_EQ(RAM[0xC600 + 23], 0xEE);
    EXPECT_TRUE(allBytes(RAM + 0xC654, 310, 0));
    std::memset(RAM + 0xF400, 0xEE, 0x400);
    // Game 11 copies the i + 1 row so that index 15 holds 16, reaching through index 102; the 404
    // zeroed bytes start at 0xF492, which is 0xF42B + 103.
    ClearScores(11);
    EXPECT_EQ(RAM[0xF42B + 15], 16);
    EXPECT_EQ(RAM[0xF42B + 102], 103);
    EXPECT_TRUE(allBytes(RAM + 0xF492, 404, 0));
    // Game 12 copies cells 7-27 both into work RAM and into the CMOS window,
    // wherever that points.
    uint8_t window[28];
    std::memset(window, 0xEE, sizeof window);
    // CMOS is pointed at a local array so that game 12's second copy can be checked without
    // touching RAM.
    CMOS = window;
    // The source cells hold 0x40 + i; cells 7 and 27 must arrive in both places, and cells 6 and
    // 28 must stay at 0xEE.
    for (int i = 0; i < 28; ++i)
        RAM[0x662 + i] = uint8_t(0x40 + i);
    ClearScores(12);
    for (int i : {7, 27}) {
        EXPECT_EQ(RAM[0xE631 + i], 0x40 + i);
        EXPECT_EQ(window[i], 0x40 + i);
    }
    EXPECT_EQ(RAM[0xE631 + 6], 0xEE);
    EXPECT_EQ(window[6], 0xEE);
    EXPECT_EQ(RAM[0xE631 + 28], 0xEE);
}

}  // namespace
