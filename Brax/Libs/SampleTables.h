// The sample tables of GRAS (SoundGK), HEXW (SoundHX), HOLMG (SoundHD) and
// GLEDDO (SoundGP):
// the sound records their sample players take (Sound65::Init), each ending
// with id -1 after the default record 255 "NOT_a_file", and the sample folder
// each player's PathName names (members are looked up by the part after the
// last backslash).
//
// The programs' own action codes: GRAS 38 (mine), 39 to 41 (attract
// playlist), 14 and 19 with the music 10 dB down; HEXW 35 to 40 (engine,
// intros, looping effects, effect groups); HOLMG and GLEDDO only the base
// actions.
#pragma once

#include "Sound65.h"

// The tables (records in the programs' order, then the end record).
const s_data* GrasSoundTable();
const s_data* HexwSoundTable();
const s_data* HolmgSoundTable();
const s_data* GleddoSoundTable();

// Records before the end record.
int SoundTableRecords(const s_data* table);

inline constexpr const char kGrasSampleFolder[] = "..\\..\\..\\..\\Sound\\Graskellons\\";
inline constexpr const char kHexwSampleFolder[] = "..\\..\\..\\..\\Sound\\Hexwindroves\\";
inline constexpr const char kHolmgSampleFolder[] = "..\\..\\..\\..\\Sound\\Holmgard\\";
inline constexpr const char kGleddoSampleFolder[] = "..\\..\\..\\..\\Sound\\GleddoPerrisk\\";
