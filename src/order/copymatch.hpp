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
// Whether atom `c` of `to` can be the image of atom `a` of `from` as far as bonds go, while the
// atoms of `from` with an image (not -1) keep theirs and `taken` marks those images: as many
// partners, bonded to the images of a's partners that have one, and to no other taken atom.
bool keepsbonds(const SmallGraph& from, int a, const SmallGraph& to, int c, std::span<const int> image,
                std::span<const uint8_t> taken);

std::optional<std::vector<int>> matchcopy(const SmallGraph& from, std::span<const uint64_t> fromcolours,
                                          const SmallGraph& to, std::span<const uint64_t> tocolours);
