// Load, save and format flows: turn a request into the next memory-card step
// (memcard_mode) and the dialog to show.
#pragma once
#include <cstdint>

extern const char SlotNames[];
extern int slot[4];
extern const char* PresentFiles[4];
extern int32_t total_present;
extern uint8_t memcard_item;
extern uint8_t memcard_file;
extern uint8_t memcard_last;  // survives a hand-off
// 0 none, 1 load into SaveBuffer, 2 save SaveBuffer, 3 format, 4 overwrite check.
extern int32_t memcard_mode;
extern int32_t autosave_activity;
// 1 once a save on the card could not be read before it was to be replaced:
// automatic saves then rest until the end of this run (a save the player
// confirms ends the rest). Unlike EmulatorAutoSave it is neither stored in
// the settings block nor handed to the next program.
extern int32_t autosave_held;
extern char FreeSpace[1000];

void SetFreeSpace(const char* format);
void StartLoad();
void StartSave();
void TryToSave();
void StartFormat();
// The overwrite check could not read the card's save: it may be the
// player's, so it is replaced only when the player says yes to the overwrite
// question; a card that was taken out shows the not-inserted message.
void SaveCheckFailed();

// Power-on state of the flows (memcard_last 0, no scan).
void ResetCardFlows();
