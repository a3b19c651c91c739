// Residues written whole, every residue of a class in the order of names of its lowest residue.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "order/model.hpp"

// `written`: every atom in the order of the walk. Each residue other than 0 is moved to where
// its first atom stands; a residue of a class takes the order of names of the class's lowest
// residue (names that residue lacks follow in walk order), so that class restraints read
// alike in every residue. A residue in one part, or whose names stand in the parts of the
// lowest residue's, is so ordered within each stretch of one part; one disordered otherwise,
// or whose names are bonded otherwise, keeps its walk.
std::vector<int32_t> residueswhole(const OrderModel& model, std::span<const int32_t> written);

// Whether every bond between two atoms other than hydrogen of one residue of `atoms` joins the atoms of the same
// names among `reference` (the lowest residue of its class). Not so where a file has two
// names swapped: an order by names would then not follow the bonds.
bool bondedalike(const OrderModel& model, std::span<const int32_t> atoms, std::span<const int32_t> reference);
