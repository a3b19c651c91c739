// The order in which the units are written: the sort's order of their atoms, hydrogens
// behind their parents, residues whole.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "keep/keepfile.hpp"
#include "keep/units.hpp"

// The atoms (indices into file.atoms) bonded to an atom that is not a Q-peak.
using BondedAtoms = std::function<std::vector<int32_t>(int32_t atom)>;

// rank: by atom, the position (from 1) that the sort gave it; Q-peaks are not looked at.
// Returns the units in the order they are written.
std::vector<int32_t> orderunits(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> rank,
                                const BondedAtoms& bonded);
