#include "menu_draw.h"

#include <cstdio>
#include <cstring>

#include "menu_catalogue.h"
#include "menu_items.h"
#include "text.h"

int32_t last_value = 0;
int32_t simple_menu_scroll = 0;
int32_t menu_doesnt_fit = 0;
int32_t more_text = 0;

namespace {

constexpr int kLineBytes = 1024;  // a wrapped line never holds more
constexpr int kEmptyRowRise = 8;  // "_" and "_-" rows take 9 pixels, not 17
const char kConflictMessage[] = "Multiple functions assigned to same controls";

bool startsWithByte(const char* text, char c) { return text && text[0] == c; }

// Draws `text` wrapped at `limit`, line by line from (x, *rowTop), moving
// *rowTop down 17 pixels after each line but the last.
void drawWrapped(const char* text, int x, int& rowTop, int limit, uint8_t* surface, int pitch, int height,
                 uint8_t colour)
{
    char line[kLineBytes];
    for (const char* p = text; *p;) {
        p = WrapLine(p, limit, line, kLineBytes);
        TextString8(line, x, rowTop, surface, pitch, height, colour, 0, 1);
        if (*p)
            rowTop += kMenuRowHeight;
    }
}

// The name of value v of a row, or null when the row shows the number. The
// index is checked against the list's length here as well, whatever the
// value's origin.
const char* valueName(const MenuItem& row, int32_t v)
{
    if (!row.names || !row.names[0] || startsWithByte(row.names[0], 0))
        return nullptr;
    if (startsWithByte(row.names[0], 0x1F) && v == 0)
        return nullptr;
    const uint32_t step = row.step > 0 ? uint32_t(row.step) : 1;
    const uint32_t index = (uint32_t(v) - uint32_t(row.min)) / step;
    if (index >= uint32_t(MenuNameCount(row.names)))
        return nullptr;
    const char* name = row.names[index];
    return startsWithByte(name, 0x1F) ? name + 1 : name;
}

}  // namespace

void DrawTextMenu(MenuItem* table, int x, int y, int width, uint8_t* surface, int pitch, int height)
{
    int d = y;
    int32_t select = 0;
    for (int i = 0; i < kMaxMenuRows && table[i].text && (CancelButton == 0 || i < CancelButton); ++i) {
        const MenuItem& row = table[i];
        uint8_t colour = i == menuselect ? ColourHighlight : ColourRow;
        const char* label = row.text;
        bool showValue = row.variable != nullptr;
        bool emptyRow = false;
        while (label[0] == '_' && !emptyRow) {
            switch (label[1]) {
            case 0:
                emptyRow = true;
                break;
            case '-': {
                const int top = i * kMenuRowHeight + d + 4;
                if (top >= 0 && top < height)
                    for (int px = x < 0 ? 0 : x; px < x + width && px < pitch; ++px)
                        surface[top * pitch + px] = colour;
                emptyRow = true;
                break;
            }
            case 'S':
                select = options[i];
                showValue = false;
                label += 2;
                break;
            case 's':
                select = options[i];
                label += 2;
                break;
            case '?':
                if (select == 0)
                    colour = ColourGrey;
                label += 2;
                break;
            case 'x':
                colour = ColourGrey;
                label += 2;
                break;
            case 'y':
                options[i] = select;
                colour = ColourGrey;
                label += 2;
                break;
            case 'r':
                label = MenuAlternative(label + 2, select);
                break;
            default:
                label += 2;
                break;
            }
        }
        if (emptyRow) {
            d -= kEmptyRowRise;
            continue;
        }
        if (row.names && row.names[0] && (startsWithByte(row.names[0], 0) || startsWithByte(row.names[0], 0x1F)) &&
            options[i] == 0)
            label = row.names[0] + 1;
        char number[16];
        const char* value = nullptr;
        if (showValue) {
            value = valueName(row, options[i]);
            if (!value) {
                std::snprintf(number, sizeof number, "%d", options[i]);
                value = number;
            }
        }
        int rowTop = i * kMenuRowHeight + d;
        if (label[0]) {
            drawWrapped(label, x, rowTop, width, surface, pitch, height, colour);
            if (value)
                TextString8(value, x + width, rowTop, surface, pitch, height, colour, 2, 1);
        } else if (value) {
            drawWrapped(value, x, rowTop, width, surface, pitch, height, colour);
        }
        d = rowTop - i * kMenuRowHeight;
    }
    if (ConflictMessage)
        TextString8(kConflictMessage, 320, 360, surface, pitch, height, ColourMessage, 1, 1);
}

void DrawSimpleMenu(const char* const* list, int x, int y, int firstWidth, int width, uint8_t* surface,
                    int pitch, int bottom, int height)
{
    if (menuselect < simple_menu_scroll)
        simple_menu_scroll = menuselect;
    int skip = simple_menu_scroll;
    menu_doesnt_fit = skip;
    more_text = 0;
    int countdown = menuselect;
    int limit = firstWidth;
    const char* const* entry = list;
    for (; (*entry)[0] && y < bottom; ++entry, limit = width) {
        --countdown;
        uint8_t colour = ColourBonusText;
        if (countdown == -1) {
            colour = ColourBonusHighlight;
            more_text = 0;
        } else {
            ++more_text;
        }
        const char* text = *entry + ((*entry)[0] == '*' ? 1 : 0);
        if (skip > 0) {
            --skip;
            continue;
        }
        drawWrapped(text, x, y, limit, surface, pitch, height, colour);
        y += kMenuRowHeight + 8;
    }
    const bool entriesBelow = (*entry)[0] != 0;
    for (; (*entry)[0]; ++entry) {
        ++more_text;
        ++menu_doesnt_fit;
    }
    // The highlighted entry lies below the drawn part: scroll by one. (A list
    // too short to hold it never scrolls.)
    if (countdown >= 0 && entriesBelow)
        ++simple_menu_scroll;
}

namespace {

int tableRows()
{
    int n = 0;
    while (n < kMaxMenuRows && menumode[n].text)
        ++n;
    return n;
}

// A value's entry of a name list, or "" outside it.
const char* nameOf(const char* const* names, int32_t index)
{
    return index >= 0 && index < MenuNameCount(names) ? names[index] : "";
}

bool beginsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The steering game's three device rows: steering and gear shift choose from
// StickPadList, gas from StickPadWingList; no device may serve the gear shift
// and another function. Steering and gas may share one.
int resolveSteeringDevices(int row)
{
    enum { kSteering = 2, kGas = 3, kGearShift = 4 };
    int conflict = 0;
    auto clashesWithGear = [](int rowIndex, const char* const* names) {
        const char* gear = nameOf(StickPadList, options[kGearShift]);
        return gear[0] && beginsWith(nameOf(names, options[rowIndex]), gear);
    };
    // Each advance is bounded by the number of choices, so a value that can
    // never stop clashing cannot hang the menu.
    auto advanceWhile = [&](int rowIndex, auto clashes) {
        const int32_t choices = menumode[rowIndex].max + 1;
        for (int32_t n = 0; n < choices && clashes(); ++n) {
            options[rowIndex] = (options[rowIndex] + 1) % choices;
            conflict = 1;
        }
    };
    if (row == kGearShift) {
        advanceWhile(kGas, [&] { return clashesWithGear(kGas, StickPadWingList); });
        advanceWhile(kSteering, [&] { return clashesWithGear(kSteering, StickPadList); });
    } else {
        advanceWhile(kGearShift, [&] {
            return clashesWithGear(kGas, StickPadWingList) || clashesWithGear(kSteering, StickPadList);
        });
    }
    return conflict;
}

// Rows choosing one hand or tread: another such row on the same choice gets
// the other one.
int exchangeOtherRows(int row, const char* const* names, int32_t first, int32_t second, int32_t sum)
{
    const MenuItem& changed = menumode[row];
    const int32_t v = options[row];
    if (changed.names != names || std::strcmp(changed.text, "Directional buttons") == 0 ||
        (v != first && v != second))
        return 0;
    int conflict = 0;
    for (int i = 0; i < tableRows(); ++i)
        if (i != row && menumode[i].names == names && options[i] == v &&
            std::strcmp(menumode[i].text, "Directional buttons") != 0) {
            options[i] = sum - v;
            conflict = 1;
        }
    return conflict;
}

}  // namespace

int ResolveButtonConflict(int row, int nextRow)
{
    int conflict = 0;
    const int rows = menumode ? tableRows() : 0;
    if (row < 0 || row >= rows) {
        ConflictMessage = 0;
        return 0;
    }
    if (menumode == QivGossinControls && row >= 2 && row <= 4) {
        conflict = resolveSteeringDevices(row);
        ConflictMessage = conflict;
        return conflict;
    }
    const MenuItem& changed = menumode[row];
    if (changed.names == ButtonList && changed.variable) {
        const uint32_t index = uint32_t(options[row] - changed.min);
        if (std::strcmp(nameOf(ButtonList, int32_t(index)), "Unassigned") != 0)
            for (int i = 0; i < rows; ++i)
                if (i != row && menumode[i].names == ButtonList && options[i] == options[row]) {
                    options[i] = last_value;
                    conflict = 1;
                }
    }
    if (nextRow >= 0 && nextRow < rows && menumode[nextRow].names == ButtonList)
        last_value = options[nextRow];
    // Left hand and right hand (values 2 and 3) exchange: 2 + 3 - v is v ^ 1.
    conflict |= exchangeOtherRows(row, NothingMoveLeftHandRightHand, 2, 3, 5);
    // Left tread and right tread (3 and 4) exchange: 7 - v.
    conflict |= exchangeOtherRows(row, NothingMoveTurretLeftTreadRightTread, 3, 4, 7);
    ConflictMessage = conflict;
    return conflict;
}

void ResetMenuDrawing()
{
    last_value = 0;
    simple_menu_scroll = 0;
    menu_doesnt_fit = 0;
    more_text = 0;
}
