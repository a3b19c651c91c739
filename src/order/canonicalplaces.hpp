// A canonical numbering of one fragment's atoms, so that two copies of a molecule number their
// corresponding atoms alike even where the colours of the graph leave atoms tied.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A graph of n atoms: atom i's partners are partner[start[i] .. start[i + 1]), indices of atoms
// of the graph, each bond listed at both ends.
struct SmallGraph {
  std::vector<size_t> start{0};
  std::vector<int> partner;
};

// `colours`: for each atom, its graph colour. By atom: its place in the canonical numbering of
// the coloured graph. Two isomorphic coloured graphs get numberings such that atoms with the
// same place correspond; places follow the colours (a lower colour, a lower place).
std::vector<int32_t> canonicalplaces(const SmallGraph& graph, std::span<const uint64_t> colours);
