// The matching of one fragment's atoms onto another's that, for a fixed placement of the
// first onto the second, puts matched atoms nearest each other.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "match/matchproblem.hpp"

struct Anchor {
  int32_t atom = 0;   // of the input
  int32_t image = 0;  // of the ref
};

// By input atom, its ref atom: the graph-preserving one-to-one matching with `anchors` fixed
// whose sum of squared distances between `placed` (the input's positions moved onto the ref)
// and the ref's positions is least; nothing when there is none. Each candidate weighed takes
// a step from `budget`; when it runs out, the best matching found so far.
std::optional<std::vector<int32_t>> nearestcompletion(const MatchProblem& problem, std::span<const gemmi::Position> placed,
                                                      std::span<const Anchor> anchors, int64_t& budget);
