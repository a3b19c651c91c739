// The old and new names of the renamed atoms as a table: old name, residue, new name.
#pragma once

#include <string>
#include <vector>

#include "keep/renaming.hpp"

// One line an atom, in written order, each line begun with `indent`.
std::string renametable(const std::vector<RenamedAtom>& renamed, const std::string& indent = "");
