/*
 * Keeps a fixed table of four consoles, addressed by handles 1 to 4 (slot index plus one), so 0
 * can mean failure. Opening takes the first free slot, resets it and clears it. Closing only marks
 * it free. Every other call goes through find first, so a handle that is not open is ignored, and
 * the cursor getters return 0 for it.
 */
#include "devcons.h"

#include <cstring>

namespace {

constexpr uint32_t kMaxColumns = 80;
constexpr uint32_t kMaxRows = 32;
constexpr int kConsoles = 4;

struct Console {
    bool open = false;
    uint32_t x = 0, y = 0;
    uint32_t columns = 0, rows = 0;
    uint32_t column = 0, row = 0;
    // Sized for the largest console whatever its columns and rows; Clear fills all of it.
    char text[kMaxRows][kMaxColumns];
};

Console consoles[kConsoles];

// Null for 0, negative handles, handles above 4 and closed slots.
Console* find(int handle)
{
    if (handle < 1 || handle > kConsoles || !consoles[handle - 1].open)
        return nullptr;
    return &consoles[handle - 1];
}

}  // namespace

void devConsPowerOn()
{
    for (Console& c : consoles)
        c = Console{};
}

void sceDevConsInit() { devConsPowerOn(); }

int sceDevConsOpen(uint32_t x, uint32_t y, uint32_t columns, uint32_t rows)
{
    // Accepts 1 to 80 columns and 1 to 32 rows; anything else gives 0 without taking a slot.
    if (columns == 0 || rows == 0 || columns > kMaxColumns || rows > kMaxRows)
        return 0;
    for (int i = 0; i < kConsoles; ++i) {
        if (consoles[i].open)
            continue;
        consoles[i] = Console{true, x, y, columns, rows, 0, 0, {}};
        // The slot is already marked open, so find succeeds and the text becomes spaces.
        sceDevConsClear(i + 1);
        return i + 1;
    }
    return 0;
}

void sceDevConsClose(int console)
{
    if (Console* c = find(console))
        c->open = false;
}

void sceDevConsClear(int console)
{
    if (Console* c = find(console)) {
        std::memset(c->text, ' ', sizeof c->text);
        c->column = c->row = 0;
    }
}

void sceDevConsLocate(int console, uint32_t column, uint32_t row)
{
    if (Console* c = find(console)) {
        // Clamps to the last cell: on a 75 x 30 console, (200, 200) becomes (74, 29). Open keeps
        // columns and rows at least 1, so subtracting 1 cannot wrap.
        c->column = column < c->columns ? column : c->columns - 1;
        c->row = row < c->rows ? row : c->rows - 1;
    }
}

void sceDevConsDraw(int console)
{
    // Nothing writes text into the console, and blank cells are transparent,
    // so a drawn console adds nothing to the frame.
    (void)find(console);
}

bool devConsIsOpen(int console) { return find(console) != nullptr; }

uint32_t devConsCursorColumn(int console)
{
    Console* c = find(console);
    return c ? c->column : 0;
}

uint32_t devConsCursorRow(int console)
{
    Console* c = find(console);
    return c ? c->row : 0;
}
