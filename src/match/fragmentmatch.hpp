// Which atom of a reference fragment each atom of a fragment is: the same graph of elements and
// bonds, the matching that fits the geometry best.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "order/canonicalplaces.hpp"

struct MatchAtom {
  int32_t element = 0;               // atomic number
  std::array<float, 3> position{};  // Cartesian, Å, unwrapped along the bonds
};

// Atoms other than hydrogen, and the bonds between them.
struct MatchFragment {
  std::vector<MatchAtom> atoms;
  SmallGraph bonds;
};

struct FragmentMatch {
  std::vector<int32_t> refof;  // by atom of the input fragment: the reference atom it is
  double rmsd = 0;             // Å, of the matched atoms after the best superposition
  bool inverted = false;       // the mirror image fitted
};

// Nothing when the two graphs differ.
std::optional<FragmentMatch> matchfragment(const MatchFragment& input, const MatchFragment& ref);
