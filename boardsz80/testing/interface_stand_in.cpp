/*
 * Provides the game-interface globals the boards reach and records game 12's sample commands in
 * order. resetBoardsForTest() returns memory, CPUs, palette, CMOS window, program profile and the
 * command record to the values they start with.
 */
#include "stand_in.h"

#include <cstring>

#include "boardsz80.h"
#include "cpu6800.h"
#include "game_interface.h"
#include "game_table.h"
#include "machine_memory.h"
#include "program.h"
#include "video.h"

uint8_t* CMOS = nullptr;
int32_t CMOSDataSize = 0;
ProgramProfile thisProgram = {"VESKAL", 14, false, true};
// The menus linked with the front end reach the hand-off, which reads it.
ProgramTable elfNames = MakeProgramTable(kVeskalGames);

namespace {
std::vector<uint8_t> commands;
}

std::vector<uint8_t>& skelmorCommands() { return commands; }

// Appends every code, duplicates included, until the next reset clears the list.
void SkelmorSoundCommand(uint8_t code) { commands.push_back(code); }

void resetBoardsForTest() {
    ClearMachineMemory();
    PowerOn6800();
    ResetZ80Boards();
    std::memset(EmulatorRed, 0, 256);
    std::memset(EmulatorGreen, 0, 256);
    std::memset(EmulatorBlue, 0, 256);
    CMOS = nullptr;
    CMOSDataSize = 0;
    thisProgram = {"VESKAL", 14, false, true};
    commands.clear();
}
