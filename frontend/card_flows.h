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
extern char FreeSpace[1000];

void SetFreeSpace(const char* format);
void StartLoad();
void StartSave();
void TryToSave();
void StartFormat();

// Power-on state of the flows (memcard_last 0, no scan).
void ResetCardFlows();
