// Two atoms of one name in one residue: an instruction that names it could mean either.
#pragma once

#include <vector>

#include "keep/keepfile.hpp"
#include "model/warning.hpp"

// One warning per name that stands on several atom lines of one residue, at its second line,
// naming every line. Atoms in different non-zero PARTs may share a name: the alternatives of
// one disorder site are often named alike on purpose.
std::vector<Warning> duplicatenamewarnings(const KeepFile& file);
