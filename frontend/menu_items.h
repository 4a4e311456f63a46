// Menu rows and the installation of a menu table.
//
// Every text menu is a table of MenuItem rows ended by a row whose text is
// null. Row 0 is the title; its value is the table's installed flag. A row
// with a variable edits it (value = the row's default); a row without one
// carries an action code in value. Installing a table copies the variables
// into the working array `options`; leaving writes them back.
#pragma once
#include <cstdint>

struct MenuItem {
    const char* text;
    int32_t value;
    int32_t min;
    int32_t max;
    int32_t step;                // increment; unused in "_l" rows
    const int32_t* list;         // "_l" rows: ascending allowed values, last = max
    const char* const* names;    // value names, null = show the number
    void* variable;
    int32_t width;               // 2 = u16, 4 = 32-bit, else one signed byte
};

constexpr int kMaxMenuRows = 100;

extern MenuItem* menumode;
extern int32_t menuselect;
extern int32_t options[kMaxMenuRows];
extern int32_t CancelButton;
extern int32_t ConflictMessage;
extern uint8_t EnablePlayers;
extern const char* ThisPlayers[2];

void SetupMenu(MenuItem* table);
int CanHighlight(int row);
void SetOptionsOnExit(MenuItem* table);

// Row helpers shared by the menus and the settings block.
// The variable's value: u16, 32-bit, or a signed byte.
int32_t ReadMenuVariable(const MenuItem& row);
void WriteMenuVariable(const MenuItem& row, int32_t value);
// min <= value <= max, compared as unsigned 32-bit numbers.
bool MenuValueInRange(const MenuItem& row, int32_t value);
// In range and one of the row's values: on the step grid, or in its "_l" list.
bool MenuValueAllowed(const MenuItem& row, int32_t value);
// Bytes the row occupies in the settings block: 2, 4 or 1.
int MenuStoredWidth(const MenuItem& row);
// Rows with a variable whose text does not begin with "_S".
bool MenuRowStored(const MenuItem& row);
bool MenuRowIsList(const MenuItem& row);
// The alternative of an "_r" label (the text after the marker: NUL-terminated
// alternatives, ended by an empty one) chosen by the select register; the
// first when the register is past the last.
const char* MenuAlternative(const char* alternatives, int32_t select);

// Power-on menu state (no menu installed).
void ResetMenuItems();
