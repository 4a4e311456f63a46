// Drawing of the installed menu table and of the bonus pages' simple lists,
// and the resolution of controls that two rows of a controller menu claim.
//
// Rows are 17 pixels high; labels wrap at the label column's width and values
// are right-aligned at its end. Colours are indices of the menu overlay's
// palette (MenuColour).
#pragma once
#include <cstdint>

struct MenuItem;

enum MenuColour : uint8_t {
    ColourPanel = 16,
    ColourWrongMark = 17,
    ColourMessage = 18,     // legends and messages
    ColourRow = 19,
    ColourHighlight = 20,
    ColourBonusText = 21,
    ColourBonusHighlight = 22,
    ColourGrey = 23,
};

constexpr int kMenuRowHeight = 17;

// Button value remembered by ResolveButtonConflict for the swap of two rows.
extern int32_t last_value;
// First list entry DrawSimpleMenu draws; entries of the last simple list that
// were not drawn; entries after the highlighted one (the history page also
// keeps its remainder here).
extern int32_t simple_menu_scroll;
extern int32_t menu_doesnt_fit;
extern int32_t more_text;

// Draws the rows of `table` (the installed menu) into an 8-bit surface: row 0
// with its top at (x, y), labels wrapped at `width`, values right-aligned at
// x + width; rows from the button group on are not drawn. While
// ConflictMessage is set, the conflict message is drawn below.
void DrawTextMenu(MenuItem* table, int x, int y, int width, uint8_t* surface, int pitch, int height);

// Draws a list of strings ended by an empty string, each entry wrapped (the
// first at firstWidth, the others at width), 8 pixels between entries, from y
// down to the limit `bottom`; entry menuselect is highlighted, a leading
// asterisk is not drawn. Scrolls by an entry a call until the highlighted
// entry is drawn. `height` is the surface's row count: nothing is drawn below.
void DrawSimpleMenu(const char* const* list, int x, int y, int firstWidth, int width, uint8_t* surface,
                    int pitch, int bottom, int height);

// After the value of `row` may have changed: removes the assignments of the
// installed table that now collide with it (two functions on one button swap,
// two hands or treads exchange, the steering game's devices move on), then
// remembers nextRow's button. Returns 1 when another row changed, and stores
// the result in ConflictMessage.
int ResolveButtonConflict(int row, int nextRow);

// Power-on state of the list drawing and the conflict memory.
void ResetMenuDrawing();
