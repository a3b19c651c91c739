// The bond test of keep mode: covalent radii of the atoms' elements and their disorder parts.
#pragma once

#include <span>

#include "keep/keepfile.hpp"
#include "sort/bondrule.hpp"

// The rule for the atoms `sorted` (indices into file.atoms), at table positions 1, 2, ...:
// each atom's radius from its SFAC element (an unknown element gets the table's default) and
// its PART.
BondRule bondradii(const KeepFile& file, std::span<const int32_t> sorted);
