/*
 * Joins a board program to the framework's game table for its reads and runs the shared start
 * sequence around the program's own power-on.
 */
#include "brax_driver.h"

#include <cctype>

#include "board_program.h"
#include "game_interface.h"
#include "game_table.h"
#include "glue.h"
#include "host_testing.h"
#include "shell.h"
#include "sound_fixtures.h"

namespace {

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool braxReads(int g, const std::string& archive)
{
    const BraxGameRow* row = BraxGameTable(g);
    // A game with no table row reads nothing; otherwise the upper-cased resource file name must
    // equal the archive name.
    return row && upperCase(row->resourceFile) == archive;
}

void braxStart(int g, void (*powerOn)())
{
    // Test settings are applied once per process, before the first start.
    static const bool once = [] {
        hostUseTestSettings();
        return true;
    }();
    (void)once;
    soundtest::powerOffSound();
    actAsBoardProgram(g);
    powerOn();
    InitEmulator(g, nullptr, nullptr);
    EmulatorWriteCMOS(g);
    EmulatorDifficulty(g, DefaultLives[g], uint32_t(DefaultVivud[g]), uint32_t(DefaultVivud2[g]),
                       DefaultDifficulty[g], DefaultLetters[g]);
}
