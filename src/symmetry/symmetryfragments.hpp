// The fragments of a structure through its symmetry: the connected sets of atoms, and which
// of them are polymers (infinite: a chain, layer or network that runs on through the crystal).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "symmetry/placement.hpp"
#include "symmetry/symmetrybonds.hpp"

struct SymmetryFragments {
  std::vector<int32_t> fragmentof;  // by atom: its fragment, numbered by their lowest atoms
  std::vector<int32_t> start;       // by fragment 0..count: where its atoms begin in `atoms`
  std::vector<int32_t> atoms;       // each fragment's atoms, ascending
  std::vector<uint8_t> polymer;     // by fragment: non-zero when it is infinite
  // By atom: where the walk from its fragment's lowest atom places it, as assemble() would.
  std::vector<Placement> placement;

  int32_t count() const { return static_cast<int32_t>(polymer.size()); }
  std::span<const int32_t> members(int32_t fragment) const {
    const auto f = static_cast<size_t>(fragment);
    return {atoms.data() + start[f], atoms.data() + start[f + 1]};
  }
};

// A fragment is a polymer when its atoms, each placed where the walk from its lowest atom puts
// it, are bonded to a copy of the fragment that the bonds themselves cannot bring back onto it:
// the transforms that map the placed fragment onto its bonded copies generate an infinite group
// (one holding a lattice translation). A molecule on a special position, bonded to its own image
// under an inversion or a rotation about its centre, stays finite.
SymmetryFragments findfragments(const SymmetryBonds& bonds);
