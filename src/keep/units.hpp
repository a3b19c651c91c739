// The units of the atom list: stretches of lines that move whole when the atoms are sorted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "keep/atomlookup.hpp"
#include "keep/keepfile.hpp"
#include "keep/ranges.hpp"
#include "model/warning.hpp"

struct Unit {
  int32_t first = 0;  // its first line that is not a context line
  int32_t last = 0;   // its last line
  bool pinned = false;  // governed by SAME or ANIS n in the head: written first
};

struct UnitSplit {
  std::vector<Unit> units;          // in input order; each holds an atom that is not a Q-peak
  std::vector<int32_t> unitofatom;  // by atom: its unit, -1 for Q-peaks of the part kept at the end
  int32_t endpart = 0;              // the part kept at the end: lines endpart..listend-1
  // By unit: the line of the instruction (or tied atom) that holds its atoms in a fixed
  // order, -1 when nothing does.
  std::vector<int32_t> heldby;
  std::vector<Warning> warnings;
};

// PART, RESI and AFIX 0 lines, with their continuation lines.
bool iscontextline(const KeepFile& file, int32_t line);

// Throws InputError for a line among the atoms whose meaning sorting would change.
UnitSplit findunits(const KeepFile& file);
// The same with the ranges already resolved.
UnitSplit findunits(const KeepFile& file, const AtomLookup& lookup, const std::vector<RangeUse>& ranges);
