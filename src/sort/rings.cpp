// A breadth-first search from one end of each bond to the other, not over the bond itself and
// no deeper than the largest ring, finds the shortest ring through it. The search stops after
// a fixed number of atoms, so that crowded metal clusters cost no more than organic rings.
#include "sort/rings.hpp"

#include "sort/branches.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

constexpr size_t kMostSearched = 2048;

// The path read round from its lowest atom towards the lower of that atom's two neighbours,
// into `atoms`: one pass, where rotating and turning the path in place would move it twice.
void canonical(std::span<const int32_t> path, std::span<int32_t> atoms) {
  const size_t size = path.size();
  const auto lowest = static_cast<size_t>(std::min_element(path.begin(), path.end()) - path.begin());
  const bool backwards = size > 2 && path[(lowest + size - 1) % size] < path[(lowest + 1) % size];
  for (size_t k = 0; k < size; ++k) atoms[k] = path[(backwards ? lowest + size - k : lowest + k) % size];
}

// The rings as found, one or more times each (a ring is found from several of its bonds),
// sorted and each kept once: bucketed by their first (lowest) atom, each bucket sorted on its
// own, which is far cheaper than one sort of them all. The sorted rings are gathered anew into
// one array of atoms, `ringatoms`, each ending at its entry of `ringends`; the reads are
// independent of one another, which the processor overlaps.
template <class Ring>
void distinctsorted(const std::vector<Ring>& found, size_t atoms, std::vector<int32_t>& ringatoms,
                    std::vector<int32_t>& ringends) {
  std::vector<int32_t> start(atoms + 1, 0);
  for (const Ring& ring : found) ++start[static_cast<size_t>(ring.atoms[0]) + 1];
  for (size_t a = 0; a < atoms; ++a) start[a + 1] += start[a];
  std::vector<int32_t> order(found.size());
  {
    std::vector<int32_t> next(start.begin(), start.end() - 1);
    for (size_t r = 0; r < found.size(); ++r) {
      order[static_cast<size_t>(next[static_cast<size_t>(found[r].atoms[0])]++)] = static_cast<int32_t>(r);
    }
  }
  auto less = [&](int32_t p, int32_t q) {
    const Ring& x = found[static_cast<size_t>(p)];
    const Ring& y = found[static_cast<size_t>(q)];
    for (size_t i = 1; i < x.atoms.size(); ++i) {
      if (x.atoms[i] != y.atoms[i]) return x.atoms[i] < y.atoms[i];
    }
    return x.size < y.size;
  };
  for (size_t a = 0; a < atoms; ++a) std::sort(order.begin() + start[a], order.begin() + start[a + 1], less);
  // A repeat stands right after the ring it repeats; only the ring's own atoms are compared.
  auto same = [&](const Ring& x, const Ring& y) {
    if (x.size != y.size) return false;
    for (int32_t k = 0; k < x.size; ++k) {
      if (x.atoms[static_cast<size_t>(k)] != y.atoms[static_cast<size_t>(k)]) return false;
    }
    return true;
  };
  auto repeats = [&](size_t i) { return i > 0 && same(found[static_cast<size_t>(order[i])], found[static_cast<size_t>(order[i - 1])]); };
  std::vector<uint8_t> kept(order.size());
  size_t distinct = 0, size = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    kept[i] = repeats(i) ? 0 : 1;
    distinct += kept[i];
    size += kept[i] * static_cast<size_t>(found[static_cast<size_t>(order[i])].size);
  }
  ringatoms.resize(size);
  ringends.resize(distinct + 1);
  size_t at = 0, r = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (kept[i] == 0) continue;
    const Ring& ring = found[static_cast<size_t>(order[i])];
    // A few atoms each: copied one by one, not by a call for each ring.
    for (int32_t k = 0; k < ring.size; ++k) ringatoms[at++] = ring.atoms[static_cast<size_t>(k)];
    ringends[++r] = static_cast<int32_t>(at);
  }
}

class ShortestRing {
 public:
  ShortestRing(const Graph& graph, std::span<const uint8_t> taken)
      : graph_(graph), taken_(taken) {}

  // The shortest path from u to v not over the bond u-v, with at most `largest` atoms;
  // empty when there is none. Rings of three and four atoms are looked for among the
  // neighbours first: in crowded frameworks nearly every bond lies on one, and the search
  // through the neighbourhood would cost far more.
  std::span<const int32_t> around(int32_t u, int32_t v, int32_t largest) {
    if (const auto small = smallring(u, v); !small.empty()) return small;
    return searched(u, v, largest);
  }

 private:
  // The partners of one atom, `of`, marked in an array by atom.
  struct Marks {
    std::vector<int32_t> by;
    int32_t of = -1;
  };

  bool usable(int32_t a) const { return taken_[static_cast<size_t>(a)] != 0; }

  // Marks x's usable partners in `marks` with x + 1, unless they are x's already.
  void mark(Marks& marks, int32_t x) {
    if (marks.of == x) return;
    marks.of = x;
    if (marks.by.empty()) marks.by.assign(static_cast<size_t>(graph_.size()), 0);  // on the first search only
    for (const int32_t w : graph_.partners(x)) {
      if (usable(w)) marks.by[static_cast<size_t>(w)] = x + 1;
    }
  }

  // The lowest usable atom bonded to both x and y other than `besides`, or -1: y's partners
  // come ascending, so the first that x's marks hold.
  int32_t common(Marks& marks, int32_t x, int32_t y, int32_t besides) {
    mark(marks, x);
    for (const int32_t w : graph_.partners(y)) {
      if (marks.by[static_cast<size_t>(w)] == x + 1 && w != besides) return w;
    }
    return -1;
  }

  std::span<const int32_t> smallring(int32_t u, int32_t v) {
    if (const int32_t w = common(lower_, u, v, v); w >= 0) return setpath({v, w, u});
    for (const int32_t a : graph_.partners(u)) {
      if (a == v || !usable(a)) continue;
      if (const int32_t b = common(higher_, v, a, u); b >= 0) {
        return setpath({v, b, a, u});
      }
    }
    return {};
  }

  std::span<const int32_t> searched(int32_t u, int32_t v, int32_t largest) {
    if (depth_.empty()) {  // on the first search only
      depth_.assign(static_cast<size_t>(graph_.size()), -1);
      from_.assign(static_cast<size_t>(graph_.size()), -1);
    }
    for (const int32_t a : seen_) depth_[static_cast<size_t>(a)] = -1;
    seen_.assign(1, u);
    depth_[static_cast<size_t>(u)] = 0;
    for (size_t head = 0; head < seen_.size() && seen_.size() < kMostSearched; ++head) {
      const int32_t a = seen_[head];
      const int32_t next = depth_[static_cast<size_t>(a)] + 1;
      if (next >= largest) break;
      for (const int32_t b : graph_.partners(a)) {
        if (!usable(b) || depth_[static_cast<size_t>(b)] >= 0) continue;
        if (a == u && b == v) continue;
        depth_[static_cast<size_t>(b)] = next;
        from_[static_cast<size_t>(b)] = a;
        seen_.push_back(b);
        if (b == v) return path(v);
      }
    }
    return {};
  }

  std::span<const int32_t> path(int32_t v) {
    size_t size = 0;
    for (int32_t a = v; depth_[static_cast<size_t>(a)] > 0; a = from_[static_cast<size_t>(a)]) path_[size++] = a;
    path_[size++] = seen_.front();
    return {path_.data(), size};
  }

  const Graph& graph_;
  std::span<const uint8_t> taken_;
  std::vector<int32_t> depth_, from_;
  std::vector<int32_t> seen_;
  // The path found: no longer than the largest ring searched.
  std::array<int32_t, SmallRings::kLargest> path_{};

  std::span<const int32_t> setpath(std::initializer_list<int32_t> atoms) {
    std::copy(atoms.begin(), atoms.end(), path_.begin());
    return {path_.data(), atoms.size()};
  }
  Marks lower_, higher_;  // of the searched bond's lower atom, of its higher
};

}  // namespace

SmallRings::SmallRings(const Graph& graph, std::span<const uint8_t> taken, std::span<const int32_t> branch,
                       int32_t largest, std::span<const int32_t> searchorder) {
  distinctsorted(searchall(graph, taken, branch, std::min(largest, kLargest), searchorder),
                 static_cast<size_t>(graph.size()), ringatoms_, ringstart_);
}

std::vector<SmallRings::Ring> SmallRings::searchall(const Graph& graph, std::span<const uint8_t> taken,
                                                    std::span<const int32_t> branch, int32_t largest,
                                                    std::span<const int32_t> searchorder) {
  ShortestRing search(graph, taken);
  // Each bond on a ring (no bridge) between atoms taken, from its lower atom.
  auto searched = [&](int32_t u, int32_t e) {
    const int32_t v = graph.partner[static_cast<size_t>(e)];
    return v > u && taken[static_cast<size_t>(v)] != 0 && branch[static_cast<size_t>(e)] == kNoBranch;
  };
  size_t bonds = 0;
  for (int32_t u = 0; u < graph.size(); ++u) {
    if (taken[static_cast<size_t>(u)] == 0) continue;
    for (int32_t e = graph.start[static_cast<size_t>(u)]; e < graph.start[static_cast<size_t>(u) + 1]; ++e) {
      bonds += searched(u, e) ? 1 : 0;
    }
  }
  std::vector<Ring> found;
  found.reserve(bonds);  // at most one ring from each
  for (int32_t i = 0; i < graph.size(); ++i) {
    const int32_t u = searchorder.empty() ? i : searchorder[static_cast<size_t>(i)];
    if (taken[static_cast<size_t>(u)] == 0) continue;
    for (int32_t e = graph.start[static_cast<size_t>(u)]; e < graph.start[static_cast<size_t>(u) + 1]; ++e) {
      if (!searched(u, e)) continue;
      const std::span<const int32_t> path = search.around(u, graph.partner[static_cast<size_t>(e)], largest);
      if (path.size() < 3) continue;
      Ring ring;
      ring.size = static_cast<int32_t>(path.size());
      canonical(path, ring.atoms);
      found.push_back(ring);
    }
  }
  return found;
}
