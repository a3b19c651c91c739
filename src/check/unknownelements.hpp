// An SFAC label that names no element: the bond search has no radius for its atoms.
#pragma once

#include <vector>

#include "keep/keepfile.hpp"
#include "model/warning.hpp"

// One warning per SFAC entry that gemmi's element table does not know and that atoms use, at
// its SFAC line, with the number of those atoms.
std::vector<Warning> unknownelementwarnings(const KeepFile& file);
