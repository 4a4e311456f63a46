#include <map>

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
    static testsupport::TempDisc disc;
    return disc;
}

demodisc::DemoDisc& demo()
{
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
    demodisc::buildDemoDisc(demo());
    for (const auto& [name, writer] : demo().archives())
        for (size_t i = 0; i < writer.members().size(); ++i)
            members_.push_back(Entry{name, i});
}

const std::string& DemoMembers::discPath() const
{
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

namespace {

bool reads(int game, size_t m)
{
    DemoMembers& members = DemoMembers::get();
    return boardDriver.reads(game, members.archiveOf(m), members.member(m).name);
}

std::vector<size_t> membersRead();

}  // namespace

int readerOf(size_t m)
{
    for (int game : boardDriver.games)
        if (reads(game, m))
            return game;
    return -1;
}

namespace {

std::vector<size_t> membersRead()
{
    std::vector<size_t> read;
    for (size_t m = 0; m < DemoMembers::get().count(); ++m)
        if (readerOf(m) >= 0)
            read.push_back(m);
    return read;
}

}  // namespace

void writeArchivesOf(int game, const std::vector<std::pair<size_t, std::vector<uint8_t>>>& replacements)
{
    DemoMembers& members = DemoMembers::get();
    std::map<std::string, testsupport::ArchiveWriter> archives;
    for (size_t m = 0; m < members.count(); ++m) {
        if (!reads(game, m))
            continue;
        const testsupport::ArchiveMember& member = members.member(m);
        const std::vector<uint8_t>* bytes = &member.bytes;
        for (const auto& r : replacements)
            if (r.first == m)
                bytes = &r.second;
        archives[members.archiveOf(m)].add(member.name, *bytes, member.param1, member.param2, member.param3);
    }
    for (const auto& [name, archive] : archives)
        members.write(name, archive);
    hostSetDiscRoot(members.discPath());
}

const std::vector<size_t>& fuzzedMembers()
{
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
        std::vector<uint8_t> bytes(members.member(m).bytes.size());
        random.fill(bytes.data(), bytes.size());
        replacements.emplace_back(m, std::move(bytes));
    }
    writeArchivesOf(game, replacements);
    boardStart(game);
}

void boardSoakFrame(SoakRandom& random) { boardPass(uint32_t(random.next())); }

namespace {
int passGame;
uint32_t padWords[4];
uint16_t stickX[8], stickY[8];
// Large enough for both surfaces: 8-bit and 16-bit pixels, 1024 a line.
std::vector<uint16_t> surface(1024 * 512);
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
    padWords[0] = pad & ~kPauseButtons;
    for (int i = 0; i < 8; ++i)
        stickX[i] = stickY[i] = uint16_t(64 + (pad >> i & 1) * 128);
    EmulatorSound(passGame, left, right, 800, 1);
    if (EmulationPaused == 0)
        DoCPU(passGame, padWords, stickX, stickY);
    UpdateFrame(passGame, reinterpret_cast<uint8_t*>(surface.data()), 1024, 512);
}
