// Which atom of a reference fragment each atom of a fragment is: the matching of their bond
// graphs that fits the geometry best.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "order/canonicalplaces.hpp"

struct MatchAtom {
  int32_t element = 0;              // atomic number (0 unknown: matches only 0)
  std::array<float, 3> position{};  // Cartesian, Å, the copies that join the fragment (unwrapped)
};

struct MatchFragment {  // non-hydrogen atoms of one fragment
  std::vector<MatchAtom> atoms;
  SmallGraph bonds;  // partner lists sorted
};

struct FragmentMatch {
  std::vector<int32_t> refof;  // by atom of `input`: the atom of `ref` it is matched to
  double rmsd = 0;             // Å, after the best superposition
  bool inverted = false;       // the best fit needed an inversion (mirror image)
};

// The matching of input's atoms onto ref's (same elements, bonds onto bonds, one to one) whose
// superposition fits best; nothing when the two graphs differ (or either is not a proper
// graph: a partner out of range, an atom bonded to itself, a bond listed at one end only).
std::optional<FragmentMatch> matchfragment(const MatchFragment& input, const MatchFragment& ref);
