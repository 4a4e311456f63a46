/*
 * Labels the pad-picture entries from a controller table's menu rows. ControlButton reads a row's
 * value, strips an optional two-character marker from its text, and matches the value's name or
 * the row's label against the entry's ControlPictureID mask. Rows marked "_s" store their value in
 * a file-level slot that later "_y" and "_r" rows read, so rows must be asked in table order;
 * ResetControlHelp clears that slot. BreakControlForBox wraps a label into one static buffer that
 * each call overwrites.
 */
#include "control_help.h"

#include <cstring>
#include <initializer_list>

#include "menu_catalogue.h"
#include "menu_items.h"
#include "menu_layout.h"
#include "text.h"

namespace {

int32_t saved = 0;
constexpr int kOutstringSize = 256;
char outstring[kOutstringSize];

// Compares list addresses, not contents: a row matches only when it points at one of the named
// arrays itself.
bool isOneOf(const char* const* names, std::initializer_list<const char* const*> lists)
{
    for (const char* const* list : lists)
        if (names == list)
            return true;
    return false;
}

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// A stick entry: the hand or tread the stick row names, or the row's label
// when its device is that stick.
const char* stickLabel(const MenuItem& row, const char* label, const char* name, const char* stick)
{
    // Hand and tread rows: the row labelled with this stick names what the stick drives, unless
    // that row is set to "Disabled".
    if (isOneOf(row.names, {NothingMoveLeftHandRightHand, NothingMoveTurretLeftTreadRightTread}) &&
        std::strcmp(label, stick) == 0 && std::strcmp(name, "Disabled") != 0)
        return name;
    if (isOneOf(row.names, {StickList, AntiStickList, StickPadList, StickPadWingList}) &&
        (startsWith(name, stick) || std::strcmp(name, "Both analog sticks") == 0))
        return label;
    return nullptr;
}

}  // namespace

const char* ControlButton(const MenuItem* row, int entry)
{
    if (!row || !row->names || !row->text || entry < 0 || entry >= kControlPictureEntries)
        return nullptr;
    int32_t v = row->variable ? *static_cast<const int8_t*>(row->variable) : 0;
    // The comparison is unsigned, so a negative stored value is out of range when min is 0 or
    // more, and falls back to row->value.
    if (uint32_t(v) < uint32_t(row->min) || uint32_t(v) > uint32_t(row->max))
        v = row->value;
    const char* label = row->text;
    if (label[0] == '_' && label[1]) {
        // OR with 0x20 folds an ASCII capital to lower case, so "_S" acts like "_s".
        const char marker = char(label[1] | 0x20);
        label += 2;
        if (marker == 's')
            saved = v;
        else if (marker == 'y')
            v = saved;
        else if (marker == 'r')
            label = MenuAlternative(label, saved);
    }
    if (startsWith(label, "_x"))
        return nullptr;
    // The value's name, looked up within its list.
    const char* name = v >= 0 && v < MenuNameCount(row->names) ? row->names[v] : "";
    const uint64_t mask = ControlPictureID[entry];
    if (mask == 0x3C00)
        return stickLabel(*row, label, name, "Left analog stick");
    if (mask == 0x3C000)
        return stickLabel(*row, label, name, "Right analog stick");
    if (mask == 0x3C0) {
        if (isOneOf(row->names, {StickPadList, StickPadWingList}))
            return startsWith(name, "Directional buttons") ? label : nullptr;
        if (std::strcmp(label, "Directional buttons") != 0)
            return nullptr;
        if (std::strcmp(name, "Enabled") == 0)
            return "Movement";
        if (std::strcmp(name, "Disabled") == 0 || !name[0])
            return nullptr;
        return name;
    }
    // Button rows: a value v from 1 to 8 tests bit 0x40000 << (v - 1) of the mask; for example, v
    // = 3 tests 0x100000.
    if (row->names == ButtonList && v >= 1 && v <= 8 && ((uint64_t(0x40000) << (v - 1)) & mask))
        return label;
    return nullptr;
}

const char* BreakControlForBox(const char* text)
{
    int n = 0, sum = 0, space = -1, lineStart = 0;
    // Stops at 254 characters so that both closing NULs fit in the 256-byte buffer.
    for (const char* p = text; *p && n < kOutstringSize - 2; ++p) {
        outstring[n] = *p;
        // A space at the very start of a line is not kept as a break point, so a break never
        // leaves an empty line.
        if (*p == ' ' && n > lineStart)
            space = n;
        sum += GlyphWidth(*p);
        ++n;
        // A line breaks only once a space has been seen on it, so a word wider than the box runs
        // on until its next space. After the break, the width is recounted from the characters
        // already copied past it.
        if (sum > ControlBoxSize.width && space >= 0) {
            outstring[space] = 0;
            lineStart = space + 1;
            sum = 0;
            for (int k = lineStart; k < n; ++k)
                sum += GlyphWidth(outstring[k]);
            space = -1;
        }
    }
    // The second NUL ends the list with an empty line.
    outstring[n] = 0;
    outstring[n + 1] = 0;
    return outstring;
}

void ResetControlHelp() { saved = 0; }
