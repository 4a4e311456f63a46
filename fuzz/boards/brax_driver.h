// The board programs' share of a driver (board_driver.h): the game switch
// through the framework's glue around the program's own power-on of its
// game objects.
#pragma once
#include <string>

// Whether `archive` is the resource archive of `game` in the framework's table.
bool braxReads(int game, const std::string& archive);
// Acts as the game's program with every unit at power-on (the program's own
// objects through `powerOn`), then InitEmulator and the front end's CMOS and
// option calls.
void braxStart(int game, void (*powerOn)());
