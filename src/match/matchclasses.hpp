// Whether two fragments' bond graphs are alike, and if so what the search for their best
// matching starts from: one matching, and the classes of atoms that may correspond.
#pragma once

#include <optional>

#include "match/fragmentmatch.hpp"
#include "match/matchproblem.hpp"

struct MatchStart {
  MatchProblem problem;
  std::vector<int32_t> image;  // one matching: by input atom, its ref atom
};

// Nothing when the graphs differ or either is not a proper graph.
std::optional<MatchStart> matchstart(const MatchFragment& input, const MatchFragment& ref);
