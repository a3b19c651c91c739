// A canonical numbering of one fragment's atoms, so that two copies of a molecule number their
// corresponding atoms alike even where the colours of the graph leave atoms tied.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

// A graph of n atoms: atom i's partners are partner[start[i] .. start[i + 1]), indices of atoms
// of the graph, each bond listed at both ends.
struct SmallGraph {
  std::vector<size_t> start{0};
  std::vector<int> partner;
};

inline std::span<const int> partnersof(const SmallGraph& graph, size_t atom) {
  return {graph.partner.data() + graph.start[atom], graph.partner.data() + graph.start[atom + 1]};
}

// Partner lists sorted.
inline bool bonded(const SmallGraph& graph, int a, int b) {
  const auto list = partnersof(graph, static_cast<size_t>(a));
  return std::binary_search(list.begin(), list.end(), b);
}

// `colours`: for each atom, its graph colour. By atom: its place in the canonical numbering of
// the coloured graph. Two isomorphic coloured graphs get numberings such that atoms with the
// same place correspond; places follow the colours (a lower colour, a lower place).
std::vector<int32_t> canonicalplaces(const SmallGraph& graph, std::span<const uint64_t> colours);

// The canonical numbering with what else nauty finds on the way: the graph renumbered by it
// (partner lists sorted), equal for two coloured graphs exactly when they are isomorphic and
// their colour classes are alike in number and size, and by atom its orbit under the graph's
// automorphisms (named by the orbit's lowest atom).
struct CanonicalForm {
  std::vector<int32_t> places;
  SmallGraph graph;
  std::vector<int32_t> orbit;
};
// Which of nauty's two programs finds it: nauty itself, whose numbering the order has always
// used, or Traces, far faster where the graph has very many automorphisms (a hundred
// tert-butyl groups). Forms compare only when one program made both.
enum class Labeller { nauty, traces };
CanonicalForm canonicalform(const SmallGraph& graph, std::span<const uint64_t> colours, Labeller labeller = Labeller::nauty);
