// How the atoms of one copy of a molecule correspond to those of another: found along the
// bonds with the graph colours as a guide, so that one copy's numbering serves
// every copy.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "order/canonicalplaces.hpp"

// For each atom of `from`, the atom of `to` it corresponds to (same colour, and bonded where
// it is bonded), when the two coloured graphs are alike and the search finds it within a
// bound of steps; else nothing. Partner lists must be sorted.
std::optional<std::vector<int>> matchcopy(const SmallGraph& from, std::span<const uint64_t> fromcolours,
                                          const SmallGraph& to, std::span<const uint64_t> tocolours);
