// The family's test program: two kinds of profile (HEXW's hooks, the
// program's own; GLEDDO's kind of hooks) and its power-on.
#pragma once
#include "family_a.h"

namespace familytest {

extern const family_a::Profile kHexwKind;
extern const family_a::Profile kGleddoKind;
// Calls of the HEXW kind's blank-end hook since power-on.
extern int blankEnds;

void PowerOn();

}  // namespace familytest
