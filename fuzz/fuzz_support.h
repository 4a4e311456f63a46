// What the two drivers of a fuzz target share besides the target's interface.
#pragma once
#include <string>

#include "fuzz_target.h"

// Writes the target's seeds into `folder` (created when missing), one file
// per seed; false after a diagnostic line when one cannot be written.
bool fuzzWriteSeeds(const std::string& folder);
