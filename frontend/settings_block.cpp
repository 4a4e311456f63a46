#include "settings_block.h"

#include <cstdio>
#include <cstring>

#include "game_table.h"
#include "menu_catalogue.h"
#include "menu_items.h"
#include "shell.h"

uint8_t SaveBuffer[kSaveBufferSize];
uint8_t LastBuffer[kSaveBufferSize];
uint8_t StoredBuffer[kSaveBufferSize];

namespace {

constexpr int kGames = 26;

void putLittleEndian(uint8_t* at, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

uint32_t getLittleEndian(const uint8_t* at, int width)
{
    uint32_t v = 0;
    for (int i = 0; i < width; ++i)
        v |= uint32_t(at[i]) << (8 * i);
    return v;
}

// A stored value as its variable would read it: u16, 32-bit or signed byte.
int32_t storedValue(const MenuItem& row, uint32_t raw)
{
    switch (MenuStoredWidth(row)) {
    case 2: return int32_t(raw & 0xFFFF);
    case 4: return int32_t(raw);
    default: return int8_t(raw & 0xFF);
    }
}

// Calls visit(row, isFirstPass) for every stored row of every option and
// controller table in block order, then marks each walked table installed.
template <typename Visit>
void walkStoredRows(Visit visit)
{
    for (int g = 0; g < kGames; ++g) {
        for (MenuItem* table : {GameOptions[g], ControllerMenus[g]}) {
            if (!table)
                continue;
            bool firstPass = table[0].value == 0;
            for (int i = 0; i < kMaxMenuRows && table[i].text; ++i)
                if (MenuRowStored(table[i]))
                    visit(table[i], firstPass);
            table[0].value = 1;
        }
    }
}

bool validGame(int game) { return game >= 0 && game < kGames && game != 14; }

// Bytes a copy may move: never more than the game's slot.
int clampToSlot(int game, int size)
{
    if (size <= 0 || !validGame(game))
        return 0;
    return size < SaveScoreSize[game] ? size : SaveScoreSize[game];
}

}  // namespace

int ScoreSlotOffset(int game)
{
    if (game < 0 || game >= kGames)
        return -1;
    int offset = kScoreSlotsOffset;
    for (int k = 0; k < game; ++k)
        offset += SaveScoreSize[k];
    return offset;
}

void UpdateToSaveBuffer()
{
    SaveBuffer[kMarkerOffset] = kSaveMarker;
    int cursor = kOptionAreaOffset;
    walkStoredRows([&](MenuItem& row, bool firstPass) {
        if (firstPass) {
            int32_t v = ReadMenuVariable(row);
            if (MenuValueInRange(row, v))
                row.value = v;
            else
                WriteMenuVariable(row, row.value);
        }
        int width = MenuStoredWidth(row);
        if (cursor + width > kSaveBufferSize)
            return;
        putLittleEndian(&SaveBuffer[cursor], uint32_t(ReadMenuVariable(row)), width);
        cursor += width;
    });
    // After the walk, so that the flag byte agrees with the rows that store it.
    SaveBuffer[kAutoSaveOffset] = EmulatorAutoSave;
}

void UpdateFromSaveBuffer()
{
    if (SaveBuffer[kMarkerOffset] != kSaveMarker) {
        std::memset(SaveBuffer, 0, sizeof SaveBuffer);
        return;
    }
    if (SaveBuffer[kAutoSaveOffset] <= 1)
        EmulatorAutoSave = SaveBuffer[kAutoSaveOffset];
    int cursor = kOptionAreaOffset;
    int rejected = 0;
    walkStoredRows([&](MenuItem& row, bool firstPass) {
        if (firstPass) {
            int32_t v = ReadMenuVariable(row);
            if (MenuValueInRange(row, v))
                row.value = v;
        }
        int width = MenuStoredWidth(row);
        if (cursor + width > kSaveBufferSize)
            return;
        int32_t v = storedValue(row, getLittleEndian(&SaveBuffer[cursor], width));
        cursor += width;
        // The block comes from a card or another program: a value its row
        // cannot take is replaced by the row's default.
        if (!MenuValueAllowed(row, v)) {
            v = row.value;
            ++rejected;
        }
        WriteMenuVariable(row, v);
    });
    if (rejected)
        std::printf("Settings: %d stored values out of range, defaults used\n", rejected);
}

void GetSavedScores(int game, void* dst, int size)
{
    int n = clampToSlot(game, size);
    if (n == 0 || !dst || !SaveBuffer[game])
        return;
    std::memcpy(dst, &SaveBuffer[ScoreSlotOffset(game)], size_t(n));
}

void PutSavedScores(int game, const void* src, int size)
{
    int n = clampToSlot(game, size);
    if (n == 0 || !src)
        return;
    std::memcpy(&SaveBuffer[ScoreSlotOffset(game)], src, size_t(n));
    SaveBuffer[game] = 1;
}

void ResetScores(int game)
{
    if (game >= 0 && game < kGames)
        SaveBuffer[game] = 0;
}

void ResetSettingsBlock()
{
    std::memset(SaveBuffer, 0, sizeof SaveBuffer);
    std::memset(LastBuffer, 0, sizeof LastBuffer);
    std::memset(StoredBuffer, 0, sizeof StoredBuffer);
}
