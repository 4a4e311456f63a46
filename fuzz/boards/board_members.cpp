/*
 * Builds the demo disc once into a scratch disc and gives every member of its archives a flat
 * index, then offers two ways of putting fuzzed bytes before the host. writeArchivesOf writes
 * small archives holding only one game's members, while replaceMember writes the archives of every
 * read member once and then patches them in place for each input. writeArchivesOf drops the
 * patched state, so the next replaceMember writes its archives whole again. boardStart records the
 * game that each boardPass then drives through the game interface, and the soak functions combine
 * these with random bytes and pads.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include "board_driver.h"
#include "cd.h"
#include "demo_disc.h"
#include "disc.h"
#include "disc_builder.h"
#include "game_interface.h"
#include "pads.h"
#include "shell.h"
#include "soak.h"

namespace {

testsupport::TempDisc& scratchDisc()
{
    // A function-local static, created on first use and shared by the demo disc, DemoMembers and
    // the patched archives.
    static testsupport::TempDisc disc;
    return disc;
}

demodisc::DemoDisc& demo()
{
    // Calling scratchDisc() here ensures the scratch disc exists before the demo disc built over
    // it.
    static demodisc::DemoDisc disc(scratchDisc());
    return disc;
}

const testsupport::ArchiveWriter& archiveNamed(const std::string& name)
{
    return demo().archives().at(name);
}

}  // namespace

DemoMembers& DemoMembers::get()
{
    static DemoMembers members;
    return members;
}

DemoMembers::DemoMembers()
{
    // The archives are filled before they are indexed, so m counts through them in iteration
    // order: with archive A of 3 members and B of 2, m 0 to 2 are A's and 3 to 4 are B's.
    demodisc::buildDemoDisc(demo());
    for (const auto& [name, writer] : demo().archives())
        for (size_t i = 0; i < writer.members().size(); ++i)
            members_.push_back(Entry{name, i});
}

const std::string& DemoMembers::discPath() const
{
    // Taken once on the first call and kept for every later caller.
    static const std::string path = scratchDisc().path();
    return path;
}

const testsupport::ArchiveMember& DemoMembers::member(size_t m) const
{
    return archiveNamed(members_[m].archive).members()[members_[m].index];
}

void DemoMembers::write(const std::string& name, const testsupport::ArchiveWriter& archive)
{
    scratchDisc().archive(name, archive);
}

void DemoMembers::write(const std::string& name, const std::vector<uint8_t>& bytes)
{
    scratchDisc().archive(name, bytes);
}

namespace {

bool reads(int game, size_t m)
{
    DemoMembers& members = DemoMembers::get();
    // The driver decides by archive name and member name; the Brax drivers ignore the member name.
    return boardDriver.reads(game, members.archiveOf(m), members.member(m).name);
}

std::vector<size_t> membersRead();

}  // namespace

// Games are tried in driver order, so a member read by several games reports the first. In VESKAL,
// game 10's ROMs are also read by game 9, so readerOf gives 9.
int readerOf(size_t m)
{
    for (int game : boardDriver.games)
        if (reads(game, m))
            return game;
    return -1;
}

namespace {

// Ascending m, holding each member that at least one game reads.
std::vector<size_t> membersRead()
{
    std::vector<size_t> read;
    for (size_t m = 0; m < DemoMembers::get().count(); ++m)
        if (readerOf(m) >= 0)
            read.push_back(m);
    return read;
}

}  // namespace

namespace {

// An archive of the scratch disc written whole once, with every member some
// game of the program reads, then patched in place: a replaced member's bytes
// go after the members and its index record points at them (the records have
// room for the longer numbers), and the record of the member replaced before
// is put back. An input writes one or two records and its own bytes.
class PatchedArchive {
public:
    // The archive is built twice: first with record size 0 to learn the fitted record size, then
    // with 24 spare bytes per record so that later offsets and sizes with more digits still fit in
    // place. end_ marks where replacement bytes are appended.
    PatchedArchive(const std::string& name, testsupport::ArchiveWriter writer) : writer_(std::move(writer))
    {
        testsupport::ArchiveWriter::Layout fitted;
        writer_.build(0, &fitted);
        constexpr size_t kRoomForDigits = 24;
        const std::vector<uint8_t> bytes = writer_.build(int(fitted.recordSize + kRoomForDigits), &layout_);
        end_ = bytes.size();
        DemoMembers::get().write(name, bytes);
        file_ = std::filesystem::path(DemoMembers::get().discPath()) / "DATA" / upperCase(name);
    }

    // Member `index` of the archive reads as `bytes`; null: every member
    // reads as written.
    void replace(size_t index, const std::vector<uint8_t>* bytes)
    {
        // With nothing patched and nothing to replace, the file already reads as written.
        if (!bytes && patched_ == kNone)
            return;
        std::fstream f(file_, std::ios::in | std::ios::out | std::ios::binary);
        // The previous member's record is put back unless that same member is replaced again,
        // since its record is rewritten just below.
        if (patched_ != kNone && (!bytes || patched_ != index))
            writeRecord(f, patched_, layout_.offsets[patched_], writer_.members()[patched_].bytes.size());
        if (bytes) {
            // Record offsets count from layout_.base, so the appended bytes lie at end_ - base.
            writeRecord(f, index, end_ - layout_.base, bytes->size());
            f.seekp(std::streamoff(end_));
            f.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        }
        patched_ = bytes ? index : kNone;
        // Closing flushes the writes before the stream state is checked; any failed open, seek or
        // write throws.
        f.close();
        if (!f)
            throw std::runtime_error("cannot patch " + file_.string());
        // Truncation drops the tail of a longer earlier replacement: after 100 bytes, a 40-byte
        // input leaves the file end_ + 40 long.
        std::filesystem::resize_file(file_, end_ + (bytes ? bytes->size() : 0));
    }

private:
    static constexpr size_t kNone = size_t(-1);

    static std::string upperCase(std::string text)
    {
        for (char& c : text)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return text;
    }

    // Each record has a fixed slot: index 3 with a record size of 64 lies at indexStart + 192.
    void writeRecord(std::fstream& f, size_t index, uint64_t offset, uint64_t size)
    {
        const std::string record = testsupport::ArchiveWriter::record(writer_.members()[index], offset, size,
                                                                      layout_.recordSize);
        f.seekp(std::streamoff(layout_.indexStart + index * layout_.recordSize));
        f.write(record.data(), std::streamsize(record.size()));
    }

    testsupport::ArchiveWriter writer_;
    testsupport::ArchiveWriter::Layout layout_;
    uint64_t end_ = 0;
    std::filesystem::path file_;
    // The member whose record currently points past end_, or kNone.
    size_t patched_ = kNone;
};

// The patched archives by name, and where each read member lies in them.
struct PatchedDisc {
    std::map<std::string, PatchedArchive> archives;
    // These indices count only the read members added to the rebuilt archive, so they can differ
    // from the demo archive's own indices.
    std::map<size_t, size_t> indexOf;  // member -> its index in its archive
};

// Null until the first replaceMember, and again after each writeArchivesOf.
std::unique_ptr<PatchedDisc> patchedDisc;

}  // namespace

void writeArchivesOf(int game, const std::vector<std::pair<size_t, std::vector<uint8_t>>>& replacements)
{
    patchedDisc.reset();  // the files are written anew
    DemoMembers& members = DemoMembers::get();
    std::map<std::string, testsupport::ArchiveWriter> archives;
    for (size_t m = 0; m < members.count(); ++m) {
        if (!reads(game, m))
            continue;
        const testsupport::ArchiveMember& member = members.member(m);
        const std::vector<uint8_t>* bytes = &member.bytes;
        // When a member is listed more than once, the last replacement wins.
        for (const auto& r : replacements)
            if (r.first == m)
                bytes = &r.second;
        // Only archives holding at least one member the game reads are written.
        archives[members.archiveOf(m)].add(member.name, *bytes, member.param1, member.param2, member.param3);
    }
    for (const auto& [name, archive] : archives)
        members.write(name, archive);
    hostSetDiscRoot(members.discPath());
}

void replaceMember(size_t m, const std::vector<uint8_t>& bytes)
{
    DemoMembers& members = DemoMembers::get();
    if (!patchedDisc) {
        patchedDisc = std::make_unique<PatchedDisc>();
        std::map<std::string, testsupport::ArchiveWriter> writers;
        for (size_t r : fuzzedMembers()) {
            const testsupport::ArchiveMember& member = members.member(r);
            testsupport::ArchiveWriter& writer = writers[members.archiveOf(r)];
            patchedDisc->indexOf[r] = writer.members().size();
            writer.add(member.name, member.bytes, member.param1, member.param2, member.param3);
        }
        for (auto& [name, writer] : writers)
            patchedDisc->archives.emplace(name, PatchedArchive(name, std::move(writer)));
    }
    // Every archive receives a call: the one holding m gets the bytes, and each other archive gets
    // null, which restores any member patched there before.
    for (auto& [name, archive] : patchedDisc->archives) {
        const bool holds = name == members.archiveOf(m);
        archive.replace(holds ? patchedDisc->indexOf.at(m) : 0, holds ? &bytes : nullptr);
    }
    hostSetDiscRoot(members.discPath());
}

const std::vector<size_t>& fuzzedMembers()
{
    // Computed once, since every game's reads are asked for every member.
    static const std::vector<size_t> read = membersRead();
    return read;
}

void boardSoakPowerOn(int game, SoakRandom& random)
{
    DemoMembers& members = DemoMembers::get();
    std::vector<std::pair<size_t, std::vector<uint8_t>>> replacements;
    for (size_t m : fuzzedMembers()) {
        if (!reads(game, m))
            continue;
        // Same size as the original member, filled with random bytes.
        std::vector<uint8_t> bytes(members.member(m).bytes.size());
        random.fill(bytes.data(), bytes.size());
        replacements.emplace_back(m, std::move(bytes));
    }
    writeArchivesOf(game, replacements);
    boardStart(game);
}

void boardSoakFrame(SoakRandom& random) { boardPass(uint32_t(random.next())); }

namespace {
// Set by boardStart and used by every following pass.
int passGame;
uint32_t padWords[4];
uint16_t stickX[8], stickY[8];
// Large enough for both surfaces: 8-bit and 16-bit pixels, 1024 a line.
std::vector<uint16_t> surface(1024 * 512);
// 800 samples per channel for each pass.
int16_t left[800], right[800];
}  // namespace

void boardStart(int game)
{
    passGame = game;
    boardDriver.start(game);
}

void boardPass(uint32_t pad)
{
    constexpr uint32_t kPauseButtons = ControlStart | ControlSelect;
    // Start and Select are cleared so random pads never pause the game.
    padWords[0] = pad & ~kPauseButtons;
    for (int i = 0; i < 8; ++i)
        stickX[i] = stickY[i] = uint16_t(64 + (pad >> i & 1) * 128);
    EmulatorSound(passGame, left, right, 800, 1);
    // A paused game gets no frame, but sound and the picture still run.
    if (EmulationPaused == 0)
        DoCPU(passGame, padWords, stickX, stickY);
    UpdateFrame(passGame, reinterpret_cast<uint8_t*>(surface.data()), 1024, 512);
}
