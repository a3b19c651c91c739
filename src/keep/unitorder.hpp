// The order in which the units are written: the sort's order of their atoms, units of
// hydrogens behind the unit of their parent, residues whole.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "keep/keepfile.hpp"
#include "keep/units.hpp"

// rank: by atom, the position (from 1) that the sort gave it; parent: by atom, a hydrogen's
// parent atom or -1 (both indices into file.atoms); Q-peaks are not looked at.
// Returns the units in the order they are written.
std::vector<int32_t> orderunits(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> rank,
                                std::span<const int32_t> parent);

// The atoms that are not Q-peaks (indices into file.atoms) in the order the units are written.
std::vector<int32_t> writtenatoms(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> order);
