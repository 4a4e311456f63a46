// Debug console stand-in: a text console of up to 80 x 32 characters drawn
// over the picture. The front end opens one, clears it every pass and draws
// it; nothing writes text into it, so a drawn console shows nothing.
#pragma once
#include <cstdint>

void sceDevConsInit();
// Opens a console at GS primitive position (x, y) of `columns` x `rows`
// characters; returns its handle (> 0), or 0 when no console is free or the
// size is out of range.
int sceDevConsOpen(uint32_t x, uint32_t y, uint32_t columns, uint32_t rows);
void sceDevConsClose(int console);
// Clears the text and puts the cursor at column 0, row 0.
void sceDevConsClear(int console);
void sceDevConsLocate(int console, uint32_t column, uint32_t row);
// Draws the console's text over the current drawing buffer.
void sceDevConsDraw(int console);

// Power-on state (tests).
void devConsPowerOn();
// For tests: whether a handle is open, and its cursor.
bool devConsIsOpen(int console);
uint32_t devConsCursorColumn(int console);
uint32_t devConsCursorRow(int console);
