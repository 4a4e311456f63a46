// A board program's games run as the program runs them, on the demo disc's
// archives with members replaced: shared by the members' fuzz targets and
// the boards' soaks.
//
// A program links one driver (the file <program>_driver.cpp, which defines
// `boardDriver` through the program's own game objects) and the demo-disc
// content of that program.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "archive_writer.h"

class SoakRandom;

struct BoardDriver {
    // The games the program runs.
    std::vector<int> games;
    // Whether `game` reads `member` of `archive` (upper-case name).
    bool (*reads)(int game, const std::string& archive, const std::string& member);
    // Power-on of every unit, then the game switch into `game` from the disc.
    void (*start)(int game);
};
extern const BoardDriver boardDriver;

// The demo disc's archives of the linked content, each member of them with
// an index, and a scratch disc that the host reads.
class DemoMembers {
public:
    static DemoMembers& get();

    const std::string& discPath() const;
    size_t count() const { return members_.size(); }
    const std::string& archiveOf(size_t m) const { return members_[m].archive; }
    const testsupport::ArchiveMember& member(size_t m) const;
    // Writes archive `name` onto the scratch disc.
    void write(const std::string& name, const testsupport::ArchiveWriter& archive);
    void write(const std::string& name, const std::vector<uint8_t>& bytes);

private:
    DemoMembers();
    struct Entry {
        std::string archive;
        size_t index;
    };
    std::vector<Entry> members_;
};

// The members some game of the program reads.
const std::vector<size_t>& fuzzedMembers();
// The first game that reads member m, -1 when none does.
int readerOf(size_t m);
// Writes every archive that `game` reads onto the scratch disc, holding only
// the members it reads (a small archive is quick to write) with the
// replacements given (member, bytes), and makes it the host's disc.
void writeArchivesOf(int game, const std::vector<std::pair<size_t, std::vector<uint8_t>>>& replacements);
// Makes the host's disc hold every member some game of the program reads,
// member m reading as `bytes`. The archives are written whole on the first
// call; later calls rewrite only the records and bytes that change.
void replaceMember(size_t m, const std::vector<uint8_t>& bytes);

// Starts `game` through the driver, then runs passes of the main loop.
void boardStart(int game);
// One pass of the main loop through the game interface (sound, the game's
// frame unless it is paused, the picture) with pad 0 holding `pad`; Start
// and Select are left out, since they pause the game.
void boardPass(uint32_t pad);

// The soak of the linked program's game `game`: its members filled with
// random bytes (same sizes), then passes with random pads.
void boardSoakPowerOn(int game, SoakRandom& random);
void boardSoakFrame(SoakRandom& random);
