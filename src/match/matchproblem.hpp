// What the search for the matching of one fragment onto another reads: both bond graphs,
// which atoms may correspond and where the atoms are.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <gemmi/unitcell.hpp>

#include "order/canonicalplaces.hpp"

struct MatchProblem {
  const SmallGraph* input = nullptr;
  const SmallGraph* ref = nullptr;
  // An input atom goes only to a ref atom of its class: the orbit, under the ref graph's
  // automorphisms, of the atom one isomorphism gives it; a class is named by its lowest atom.
  std::vector<int32_t> inputclass, refclass;
  std::vector<std::vector<int32_t>> classmembers;  // by class: its ref atoms, ascending
  std::vector<gemmi::Position> inputpositions, refpositions;
};
