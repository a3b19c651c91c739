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
// lowest residue's, is so ordered within each stretch of one part; one disordered otherwise
// keeps its walk.
std::vector<int32_t> residueswhole(const OrderModel& model, std::span<const int32_t> written);
