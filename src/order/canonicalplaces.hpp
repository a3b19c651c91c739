// A canonical numbering of one fragment's atoms, so that two copies of a molecule number their
// corresponding atoms alike even where the colours of the graph leave atoms tied.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// `atoms`: the fragment's atoms other than hydrogen; `partners`: for each of them, its bonded
// partners among them as indices into `atoms`; `colours`: for each, its graph colour. By index
// into `atoms`: its place in the canonical numbering of the coloured graph. Two isomorphic
// coloured graphs get numberings such that atoms with the same place correspond; places
// follow the colours (a lower colour, a lower place).
std::vector<int32_t> canonicalplaces(std::span<const std::vector<int32_t>> partners, std::span<const uint64_t> colours);
