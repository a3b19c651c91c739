// A fragment put together whole: each atom at the copy that bonds it to the atom the walk came
// from, so that its geometry is the same however the file splits it across the cell's edges.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "symmetry/placement.hpp"
#include "symmetry/symmetrybonds.hpp"

// The walk: breadth-first from `start` (which stays as listed) over the bonds within
// `fragment` (ascending atoms, as findfragments gives them), each atom's partners taken in
// their order (lowest partner, then lowest transform first); an atom is placed when first met.
// By member of `fragment`: the placement and the Cartesian position of its copy. An atom the
// walk does not reach stays as listed.
struct Assembled {
  std::vector<Placement> placement;
  std::vector<Point> position;
};
Assembled assemble(const SymmetryBonds& bonds, std::span<const int32_t> fragment, int32_t start);
