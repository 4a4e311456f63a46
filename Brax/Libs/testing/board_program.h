// Test support of the board programs: a program profile and table to act as
// any board program, and power-on of the glue with the front-end state it reads.
#pragma once

// Makes the test act as the board program that holds `game` (15 to 25), with
// the front end's run state, pads (four plugged in, nothing held), archives
// and the glue's state at power-on.
void actAsBoardProgram(int game);

// Plugs pad `pad` (0 to 3) in or out, as ControllersPluggedIn reports it.
void setPadPlugged(int pad, bool plugged);
