// A breadth-first search from one end of each bond to the other, not over the bond itself and
// no deeper than the largest ring, finds the shortest ring through it. The search stops after
// a fixed number of atoms, so that crowded metal clusters cost no more than organic rings.
#include "sort/rings.hpp"

#include <algorithm>
#include <array>

namespace {

constexpr size_t kMostSearched = 2048;

// Starting at the lowest atom, going on towards the lower of its two neighbours.
std::vector<int32_t> canonical(std::vector<int32_t> ring) {
  const auto lowest = std::min_element(ring.begin(), ring.end());
  std::rotate(ring.begin(), lowest, ring.end());
  if (ring.size() > 2 && ring.back() < ring[1]) std::reverse(ring.begin() + 1, ring.end());
  return ring;
}

// Do the atoms stand on the ring one after the other, one way round or the other?
bool along(const std::vector<int32_t>& ring, std::span<const int32_t> path) {
  const size_t size = ring.size();
  const auto first = std::find(ring.begin(), ring.end(), path.front());
  if (first == ring.end() || path.size() > size) return false;
  const auto start = static_cast<size_t>(first - ring.begin());
  for (const size_t step : {size_t{1}, size - 1}) {
    bool all = true;
    for (size_t i = 1; i < path.size() && all; ++i) all = ring[(start + i * step) % size] == path[i];
    if (all) return true;
  }
  return false;
}

class ShortestRing {
 public:
  ShortestRing(const Graph& graph, std::span<const uint8_t> taken)
      : graph_(graph), taken_(taken), depth_(static_cast<size_t>(graph.size()), -1),
        from_(static_cast<size_t>(graph.size()), -1) {}

  // The shortest path from u to v not over the bond u-v, with at most `largest` atoms;
  // empty when there is none.
  std::vector<int32_t> around(int32_t u, int32_t v, int32_t largest) {
    for (const int32_t a : seen_) depth_[static_cast<size_t>(a)] = -1;
    seen_.assign(1, u);
    depth_[static_cast<size_t>(u)] = 0;
    for (size_t head = 0; head < seen_.size() && seen_.size() < kMostSearched; ++head) {
      const int32_t a = seen_[head];
      const int32_t next = depth_[static_cast<size_t>(a)] + 1;
      if (next >= largest) break;
      for (const int32_t b : graph_.partners(a)) {
        if (taken_[static_cast<size_t>(b)] == 0 || depth_[static_cast<size_t>(b)] >= 0) continue;
        if (a == u && b == v) continue;
        depth_[static_cast<size_t>(b)] = next;
        from_[static_cast<size_t>(b)] = a;
        seen_.push_back(b);
        if (b == v) return path(v);
      }
    }
    return {};
  }

 private:
  std::vector<int32_t> path(int32_t v) const {
    std::vector<int32_t> atoms;
    for (int32_t a = v; depth_[static_cast<size_t>(a)] > 0; a = from_[static_cast<size_t>(a)]) atoms.push_back(a);
    atoms.push_back(seen_.front());
    return atoms;
  }

  const Graph& graph_;
  std::span<const uint8_t> taken_;
  std::vector<int32_t> depth_, from_;
  std::vector<int32_t> seen_;
};

}  // namespace

SmallRings::SmallRings(const Graph& graph, std::span<const uint8_t> taken, int32_t largest)
    : ofatom_(static_cast<size_t>(graph.size())) {
  ShortestRing search(graph, taken);
  for (int32_t u = 0; u < graph.size(); ++u) {
    if (taken[static_cast<size_t>(u)] == 0) continue;
    for (const int32_t v : graph.partners(u)) {
      if (v < u || taken[static_cast<size_t>(v)] == 0) continue;
      std::vector<int32_t> ring = search.around(u, v, largest);
      if (ring.size() >= 3) rings_.push_back(canonical(std::move(ring)));
    }
  }
  std::sort(rings_.begin(), rings_.end());
  rings_.erase(std::unique(rings_.begin(), rings_.end()), rings_.end());
  for (size_t r = 0; r < rings_.size(); ++r) {
    for (const int32_t a : rings_[r]) ofatom_[static_cast<size_t>(a)].push_back(static_cast<int32_t>(r));
  }
}

int32_t SmallRings::through(std::span<const int32_t> path) const {
  int32_t smallest = 0;
  for (const int32_t r : ofatom_[static_cast<size_t>(path.front())]) {
    const auto& ring = rings_[static_cast<size_t>(r)];
    const auto size = static_cast<int32_t>(ring.size());
    if ((smallest == 0 || size < smallest) && along(ring, path)) smallest = size;
  }
  return smallest;
}

int32_t SmallRings::ofbond(int32_t c, int32_t n) const {
  const std::array<int32_t, 2> bond{c, n};
  return through(bond);
}
