// An atom whose coordinate no reading brings near the cell: most likely a typing error.
#pragma once

#include <vector>

#include "keep/keepfile.hpp"
#include "model/warning.hpp"

// One warning per atom with a coordinate that lies outside -10..10 however it is read: as it
// stands, fixed (10 + p) or as p times a free variable of the FVAR lines (10m + p, |m| > 1).
// A code that names a free variable the FVAR lines do not give counts as outside.
std::vector<Warning> faratomwarnings(const KeepFile& file);
