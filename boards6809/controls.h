// Control mapping: the four pads' control words into the arcade inputs of
// games 0 to 13, and the pause on a player's Start or Select or an
// unplugged pad of a player in play.
//
// The 6809 games read active-high bits from the PIA input shadows (port +
// 0x20, and + 0x30 for Frane's and Drupo's second player); game 8 and the
// Z80 games read active-low port bits.
#pragma once

#include <array>
#include <cstdint>

// One row of a control map: when the mapped control word has any bit of
// `mask`, `bit` is set (or, on active-low boards, cleared) at `target`. The
// mask's two low bits, never set in a control word, name the row's player
// in the games that map each player separately (3, 6, 8 and 12). A map ends
// with a row of mask 0.
struct ControlRow {
    uint32_t mask;
    uint64_t target;
    uint8_t bit;
};

extern const ControlRow PlinsetControlMap[], VelquardControlMap[], Velquard2ControlMap[], FraneControlMap[],
    KaltivorControlMap[], MurgasteControlMap[], DrupoControlMap[], VorthanControlMap[], Frane2ControlMap[],
    ZeltHarwinControlMap[], BrimmoControlMap[], QivGossinControlMap[], SkelmorControlMap[],
    MorvekDunlenControlMap[];
// Maps of games 0 to 13.
extern const ControlRow* const ControlMaps[14];

// Codes of the 49-way stick of games 5 and 7, index column + 7 x row.
extern const std::array<uint8_t, 49> MurgasteMap;

// State kept between frames; starts at 0 with the program.
extern uint32_t lastStart[4];  // each pad's word as the pause test last saw it
extern uint32_t lastPlugged;   // bit i: pad i was plugged or its player not in play
extern uint32_t lastResult;    // mapped word of the last completed call
extern int yAbs;               // the pedal, 0 to 255

// Options the game options of games 1, 2 and 11 set.
extern uint8_t DisableLeftRight;
extern int8_t steeringDelta, gasDelta;
extern uint8_t SteeringMode, GasMode, GearShiftMode;

// Maps the pads into the running game's inputs after its frame; returns the
// mapped word.
uint32_t UpdateControls(int game, uint32_t* controls, uint16_t* xaxis, uint16_t* yaxis);
// Applies the stick, direction-button and button-assignment options.
uint32_t MapControls(int game, uint32_t bits);
// Lets the face buttons act as a second stick.
uint32_t MapFirePad(int game, uint32_t bits);
// The driving game's pedal by gas mode 0 to 5.
uint8_t GasPedal(int mode, uint32_t bits, uint16_t* yaxis);

// Power-on state of the mapping and its options.
void ResetControls();
