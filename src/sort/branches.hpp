// Bridges of a bond graph and the size of what lies behind each: a branch the walk can finish
// before it goes on.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "model/graph.hpp"

// A bond that is no bridge: it lies on a ring.
inline constexpr int32_t kNoBranch = std::numeric_limits<int32_t>::max();

// By bond (the index of the partner in graph.partner), over the atoms `taken` marks: the
// number of atoms behind it when it is a bridge (leaving the atom through it cuts the fragment
// in two), else kNoBranch.
std::vector<int32_t> branchsizes(const Graph& graph, const std::vector<uint8_t>& taken);
