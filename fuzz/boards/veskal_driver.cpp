// VESKAL's games 0 to 13 (the 6809 and Z80 boards) through the game
// interface: ROM members of "main.sr", the sample players' WAV members of
// "frane2.sr" and "skelmor.sr". Game 9 boots from game 10's members.
#include <string>

#include "archive.h"
#include "board_driver.h"
#include "boards6809.h"
#include "boardsz80.h"
#include "cd.h"
#include "cpu6800.h"
#include "cpu6809.h"
#include "frontend_power.h"
#include "game_interface.h"
#include "game_table.h"
#include "host_testing.h"
#include "machine_memory.h"
#include "menu_catalogue.h"
#include "platfile.h"
#include "program.h"
#include "shell.h"

ProgramProfile thisProgram = {"VESKAL", kMenuGame, false, true};
ProgramTable elfNames = MakeProgramTable(kVeskalGames);

namespace {

// Game 9 takes game 10's ROM images, both for reads and for loading.
int imagesOf(int g) { return g == 9 ? 10 : g; }

bool reads(int g, const std::string& archive, const std::string& member)
{
    // The sample archives are read only by the games that load them, 8 and 12.
    if (archive == "FRANE2.SR")
        return g == 8;
    if (archive == "SKELMOR.SR")
        return g == 12;
    const int from = imagesOf(g);
    // In MAIN.SR only the main and sound ROM files of the image game count.
    return archive == "MAIN.SR" && (member == MainROMFile[from] || member == SoundROMFile[from]);
}

void start(int g)
{
    static const bool once = [] {
        hostUseTestSettings();
        return true;
    }();
    (void)once;
    // Every unit is put back to power-on before loading, so each start begins from the same state.
    powerOnFrontEnd();
    ResetMenuCatalogue();
    cdResetToPowerOn();
    platfileResetToPowerOn();
    archiveResetToPowerOn();
    ClearMachineMemory();
    PowerOn6809();
    PowerOn6800();
    PowerOnBoards6809();
    ResetZ80Boards();
    EmulatorPlayers = 1;
    uint8_t* mainROM = nullptr;
    uint8_t* soundROM = nullptr;
    // ROMs come from the image game, while InitEmulator and the options use g itself.
    LoadROMData(imagesOf(g), &mainROM, &soundROM);
    if (g == 8)
        LoadFrane2Sounds();
    if (g == 12)
        LoadSkelmorSounds();
    InitEmulator(g, mainROM, soundROM);
    EmulatorDifficulty(g, DefaultLives[g], uint32_t(DefaultVivud[g]), uint32_t(DefaultVivud2[g]),
                       DefaultDifficulty[g], DefaultLetters[g]);
}

}  // namespace

const BoardDriver boardDriver = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, reads, start};
