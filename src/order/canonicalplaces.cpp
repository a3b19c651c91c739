// nauty's canonical labelling of a sparse graph, its first partition the atoms' colours in
// ascending order.
#include "order/canonicalplaces.hpp"

#include <algorithm>
#include <numeric>

#include <nauty.h>
#include <nausparse.h>
// nauty declares its thread-local globals with C's keyword; C++ spells it thread_local.
#undef TLS_ATTR
#define TLS_ATTR thread_local
#include <traces.h>

namespace {

// nauty's canonical graph as partner lists, each sorted.
SmallGraph smallgraphof(const sparsegraph& canonical) {
  // The graph starts with the single 0 in `start`, so one end offset pushed per atom makes count +
  // 1 entries.
  SmallGraph graph;
  const auto count = static_cast<size_t>(canonical.nv);
  graph.start.reserve(count + 1);
  graph.partner.reserve(canonical.nde);
  for (size_t a = 0; a < count; ++a) {
    const auto first = static_cast<std::ptrdiff_t>(graph.partner.size());
    const int* list = canonical.e + canonical.v[a];
    graph.partner.insert(graph.partner.end(), list, list + canonical.d[a]);
    // Sorts just the range this atom added. `bonded` searches these lists by bisection, and two
    // equal graphs would compare unequal if their lists differed in order.
    std::sort(graph.partner.begin() + first, graph.partner.end());
    graph.start.push_back(graph.partner.size());
  }
  return graph;
}

}  // namespace

// Atoms sorted by colour become nauty's starting cells; the labelling refined from them gives the
// places, the renumbered graph and the orbits. `start` must hold at least its leading 0, or the
// count below wraps round.
CanonicalForm canonicalform(const SmallGraph& bondgraph, std::span<const uint64_t> colours, Labeller labeller) {
  const size_t count = bondgraph.start.size() - 1;
  CanonicalForm form;
  if (count == 0) return form;
  // nauty's struct takes plain mutable pointers, so the const graph is copied; these vectors must
  // outlive the labelling call.
  std::vector<size_t> starts(bondgraph.start.begin(), bondgraph.start.end() - 1);
  std::vector<int> degrees(count);
  for (size_t a = 0; a < count; ++a) degrees[a] = static_cast<int>(bondgraph.start[a + 1] - bondgraph.start[a]);
  std::vector<int> ends(bondgraph.partner);
  sparsegraph bonds;
  SG_INIT(bonds);
  bonds.nv = static_cast<int>(count);
  bonds.nde = ends.size();
  bonds.v = starts.data();
  bonds.d = degrees.data();
  bonds.e = ends.data();
  bonds.vlen = starts.size();
  bonds.dlen = degrees.size();
  bonds.elen = ends.size();
  std::vector<int> lab(count), ptn(count), orbits(count);
  std::iota(lab.begin(), lab.end(), 0);
  std::stable_sort(lab.begin(), lab.end(), [&](int x, int y) { return colours[static_cast<size_t>(x)] < colours[static_cast<size_t>(y)]; });
  for (size_t i = 0; i < count; ++i) {
    const bool last = i + 1 == count || colours[static_cast<size_t>(lab[i])] != colours[static_cast<size_t>(lab[i + 1])];
    // A 0 closes a cell and a 1 continues it. Colours 5, 3, 5 give lab 1, 0, 2 and ptn 0, 1, 0:
    // atom 1 alone, then atoms 0 and 2 tied.
    ptn[i] = last ? 0 : 1;
  }
  SG_DECL(canonical);
  if (labeller == Labeller::nauty) {
    DEFAULTOPTIONS_SPARSEGRAPH(options);
    options.getcanon = TRUE;
    // With TRUE, nauty would ignore lab and ptn and treat all atoms as one colour.
    options.defaultptn = FALSE;
    statsblk stats;
    sparsenauty(&bonds, lab.data(), ptn.data(), orbits.data(), &options, &stats, &canonical);
  } else {
    DEFAULTOPTIONS_TRACES(options);
    options.getcanon = TRUE;
    options.defaultptn = FALSE;
    TracesStats stats;
    Traces(&bonds, lab.data(), ptn.data(), orbits.data(), &options, &stats, &canonical);
  }
  form.graph = smallgraphof(canonical);
  // nauty allocated these arrays itself, so they are freed here, once `smallgraphof` has copied
  // them.
  SG_FREE(canonical);
  form.places.assign(count, 0);
  // lab now lists the atom at each place, and this inverts it: lab 2, 0, 1 gives places 1, 2, 0.
  for (size_t i = 0; i < count; ++i) form.places[static_cast<size_t>(lab[i])] = static_cast<int32_t>(i);
  form.orbit.assign(orbits.begin(), orbits.end());
  return form;
}

std::vector<int32_t> canonicalplaces(const SmallGraph& bondgraph, std::span<const uint64_t> colours) {
  return canonicalform(bondgraph, colours).places;
}
