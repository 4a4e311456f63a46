/*
 * Installs a menu table and keeps the working state of its rows. SetupMenu reads each row's
 * variable into options through ReadMenuVariable, and on a table's first install it checks
 * defaults with MenuValueInRange. It then finds the button group that bounds CanHighlight, picks
 * the first row that can be highlighted, and at once writes options back with SetOptionsOnExit.
 * CanHighlight reads the row's text markers and the nearest earlier select register in options, so
 * options must be filled before it runs.
 */
#include "menu_items.h"

#include <cstring>

#include "game_table.h"
#include "menu_catalogue.h"
#include "menu_frame.h"
#include "shell.h"

// The installed table, or null when no menu is installed; CanHighlight refuses every row while it
// is null.
MenuItem* menumode = nullptr;
int32_t menuselect = 0;
// Working values, indexed like the installed table's rows; SetupMenu never fills row 0, the title.
int32_t options[kMaxMenuRows];
// Index of the first row of the button group; when nonzero, CanHighlight refuses that row and
// every later one, while 0 sets no bound.
int32_t CancelButton = 0;
int32_t ConflictMessage = 0;
uint8_t EnablePlayers = 0;
const char* ThisPlayers[2] = {"1", "2"};

namespace {

bool startsWith(const char* text, const char* prefix)
{
    return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Counts the rows before the null-text terminator, stopping at kMaxMenuRows.
int rowCount(const MenuItem* table)
{
    int n = 0;
    while (n < kMaxMenuRows && table[n].text)
        ++n;
    return n;
}

// The working value of the nearest earlier "_s"/"_S" row of the installed table.
int32_t selectRegister(int row)
{
    // Scans upward from the row above; with no select row before it the result is 0, which hides
    // "_?" rows.
    for (int i = row - 1; i >= 0; --i)
        if (startsWith(menumode[i].text, "_s") || startsWith(menumode[i].text, "_S"))
            return options[i];
    return 0;
}

const char* const kPlayerChoices[4] = {"1 only", "1 to 2", "1 to 3", "1 to 4"};

// Works out the "Number of players" choice of the selected game.
void setUpPlayerChoice()
{
    // Copies the low three bits of HolmgardDefaultSettings[0] into entry 16 and keeps that entry's
    // other bits.
    MaxPlayers[16] = uint8_t((MaxPlayers[16] & ~7) | (HolmgardDefaultSettings[0] & 7));
    ThisPlayers[0] = NormalPlayers[0];
    ThisPlayers[1] = NormalPlayers[1];
    EnablePlayers = 1;
    int game = EmulatorLastGame == 14 ? random_game : EmulatorLastGame;
    if (game < 0 || game >= 26)
        return;
    uint8_t max = MaxPlayers[game];
    // A game with bit 0x40 set or a value below 2 gets a fixed, locked choice from its low three
    // bits: 0x43 shows "1 to 3" and 1 shows "1 only". A count outside 1 to 4 keeps NormalPlayers
    // but is still locked.
    if ((max & 0x40) || max < 2) {
        int count = max & 7;
        if (count >= 1 && count <= 4)
            ThisPlayers[0] = ThisPlayers[1] = kPlayerChoices[count - 1];
        EnablePlayers = 0;
    }
}

const char* const kButtonGroupStarts[] = {"Cancel changes and exit", "Load selected data",
                                          "Save to selected location", "Exit"};

int findButtonGroup(const MenuItem* table, int rows)
{
    // A variable-less row carrying ActionRestore marks the group before any label is compared.
    for (int i = 0; i < rows; ++i)
        if (!table[i].variable && table[i].value == ActionRestore)
            return i;
    int i = 0;
    for (; i < rows; ++i) {
        // This label means the table has no button group, and 0 lifts the bound.
        if (std::strcmp(table[i].text, "Cancel and turn off auto-save") == 0)
            return 0;
        for (const char* start : kButtonGroupStarts)
            if (std::strcmp(table[i].text, start) == 0)
                return i;
    }
    // Only the main options keep the scan's end as their group: no row is cut off.
    return table == MainOptions ? i : 0;
}

}  // namespace

int32_t ReadMenuVariable(const MenuItem& row)
{
    if (!row.variable)
        return 0;
    // Width 2 reads unsigned and width 4 reads signed, both through memcpy so the variable needs
    // no alignment; any other width sign-extends one byte, so 0xFF reads as -1.
    if (row.width == 2) {
        uint16_t v;
        std::memcpy(&v, row.variable, 2);
        return v;
    }
    if (row.width == 4) {
        int32_t v;
        std::memcpy(&v, row.variable, 4);
        return v;
    }
    return *static_cast<const int8_t*>(row.variable);
}

void WriteMenuVariable(const MenuItem& row, int32_t value)
{
    if (!row.variable)
        return;
    // Stores only the low 2, 4 or 1 bytes of value, so 70000 written to a width-2 row keeps 4464.
    if (row.width == 2) {
        uint16_t v = uint16_t(value);
        std::memcpy(row.variable, &v, 2);
    } else if (row.width == 4) {
        std::memcpy(row.variable, &value, 4);
    } else {
        *static_cast<uint8_t*>(row.variable) = uint8_t(value);
    }
}

bool MenuValueInRange(const MenuItem& row, int32_t value)
{
    // Negative values become large unsigned ones: with min 0 and max 10, -1 becomes 0xFFFFFFFF and
    // fails.
    return uint32_t(row.min) <= uint32_t(value) && uint32_t(value) <= uint32_t(row.max);
}

bool MenuRowIsList(const MenuItem& row)
{
    // Walks the two-character "_x" markers at the start of the text; an "_l" marker makes a list
    // row only when the row also has a list.
    for (const char* p = row.text; p && p[0] == '_' && p[1]; p += 2)
        if (p[1] == 'l')
            return row.list != nullptr;
    return false;
}

bool MenuValueAllowed(const MenuItem& row, int32_t value)
{
    if (!MenuValueInRange(row, value))
        return false;
    if (MenuRowIsList(row)) {
        // The walk relies on the list ending at max, because it stops at the first entry that is
        // not below max; a list row never reaches the step test.
        for (int i = 0;; ++i) {
            if (row.list[i] == value)
                return true;
            if (row.list[i] >= row.max)
                return false;
        }
    }
    // A step of 0 or 1 allows every value in range; with min 2 and step 3, 5 passes and 6 fails.
    return row.step <= 1 || (uint32_t(value) - uint32_t(row.min)) % uint32_t(row.step) == 0;
}

int MenuStoredWidth(const MenuItem& row) { return row.width == 2 || row.width == 4 ? row.width : 1; }

// "_S" rows still act as select registers, but SetOptionsOnExit never writes them back.
bool MenuRowStored(const MenuItem& row) { return row.variable && !startsWith(row.text, "_S"); }

const char* MenuAlternative(const char* alternatives, int32_t select)
{
    // Alternatives follow one another, each NUL-terminated; an empty one ends
    // the list, so a select value past it keeps the first.
    const char* alt = alternatives;
    for (int32_t k = 0; k < select && *alt; ++k)
        alt += std::strlen(alt) + 1;
    // With "On\0Off\0\0", select 1 gives "Off", and select 2 reaches the empty entry and falls
    // back to "On".
    return *alt ? alt : alternatives;
}

int CanHighlight(int row)
{
    if (!menumode || row < 0 || row >= kMaxMenuRows || (CancelButton != 0 && row >= CancelButton))
        return 0;
    const char* p = menumode[row].text;
    if (!p)
        return 0;
    int32_t select = selectRegister(row);
    // Each "_x" marker is consumed in turn. A bare "_", "_-", "_n", "_x" and "_y" make the row
    // unselectable, and "_?" hides it while the select register is 0. "_r" swaps in the chosen
    // alternative, whose own markers are then read. Text without a leading "_" can be highlighted.
    while (p[0] == '_') {
        switch (p[1]) {
        case 0:
        case '-':
        case 'n':
        case 'x':
        case 'y':
            return 0;
        case '?':
            if (select == 0)
                return 0;
            p += 2;
            break;
        case 'r':
            p = MenuAlternative(p + 2, select);
            break;
        default:
            p += 2;
            break;
        }
    }
    return 1;
}

void SetOptionsOnExit(MenuItem* table)
{
    if (!table)
        return;
    int rows = rowCount(table);
    // Rows without a variable and "_S" rows are left alone.
    for (int i = 0; i < rows; ++i)
        if (MenuRowStored(table[i]))
            WriteMenuVariable(table[i], options[i]);
}

void SetupMenu(MenuItem* table)
{
    CancelButton = 0;
    // A null table leaves no menu installed and starts the game preview.
    if (!table) {
        menumode = nullptr;
        StartGamePreview();
        return;
    }
    int rows = rowCount(table);
    // CancelButton is set here because the highlight search below reads it.
    CancelButton = findButtonGroup(table, rows);
    UnloadAllVideo();
    if (table == MainOptions)
        setUpPlayerChoice();
    menumode = table;
    // Row 0's value stays 0 until the first install. On that install, a variable in range becomes
    // the row's default, and one out of range takes the default, which SetOptionsOnExit then
    // writes into it. Later installs take every variable as it stands.
    bool firstInstall = table[0].value == 0;
    for (int i = 1; i < rows; ++i) {
        MenuItem& row = table[i];
        if (!row.variable)
            continue;
        int32_t v = ReadMenuVariable(row);
        if (firstInstall) {
            if (MenuValueInRange(row, v))
                row.value = v;
            else
                v = row.value;
        }
        options[i] = v;
    }
    table[0].value = 1;
    menuselect = 1;
    // Starts past the title and stops at the terminator, at a row with empty text, or at the first
    // row CanHighlight accepts; menumode and options must already be set here.
    while (menuselect < rows && table[menuselect].text[0] && !CanHighlight(menuselect))
        ++menuselect;
    // Writes options back at once, so defaults chosen above reach the variables.
    SetOptionsOnExit(table);
}

void ResetMenuItems()
{
    menumode = nullptr;
    menuselect = 0;
    std::memset(options, 0, sizeof options);
    CancelButton = 0;
    ConflictMessage = 0;
    EnablePlayers = 0;
    ThisPlayers[0] = NormalPlayers[0];
    ThisPlayers[1] = NormalPlayers[1];
}
