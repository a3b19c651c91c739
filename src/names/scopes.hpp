// Where numbers count from 1: one scope for the whole file, and one for each residue whose
// names another residue repeats; the residues of one class among those follow the lowest.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "names/naming.hpp"

struct NameScopes {
  std::vector<int32_t> scopeof;  // by atom: 0 for the whole file's, else its residue's own (from 1)
  // By atom: the residue it is named after, the class's lowest residue; -1 when it is named
  // on its own (the lowest residue itself included).
  std::vector<int32_t> leaderof;
};

NameScopes namescopes(std::span<const NamingAtom> atoms);
