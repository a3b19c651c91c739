// Small rings of a bond graph: the shortest ring through every bond, up to a size.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "model/graph.hpp"

class SmallRings {
 public:
  static constexpr int32_t kLargest = 8;

  // Over the atoms `taken` marks (non-zero), rings of at most `largest` (up to kLargest)
  // atoms; bonds that `branch` (by bond, as branchsizes gives it) shows to be bridges lie on
  // none and are not searched. Neighbours are searched lowest first, so the rings found
  // depend on the numbering alone. Look-ups read `graph`, which must outlive the rings.
  // `searchorder`, every atom once, is the order in which the atoms' bonds are searched (by
  // number when empty): it changes no ring found, only how much of the graph stays in the
  // caches from one search to the next.
  SmallRings(const Graph& graph, std::span<const uint8_t> taken, std::span<const int32_t> branch, int32_t largest,
             std::span<const int32_t> searchorder = {});

  int32_t count() const { return static_cast<int32_t>(ringstart_.size()) - 1; }
  // A ring in order round it, starting at its lowest atom, the lower neighbour second.
  std::span<const int32_t> ring(int32_t r) const {
    const auto at = static_cast<size_t>(r);
    return {ringatoms_.data() + ringstart_[at], static_cast<size_t>(ringstart_[at + 1] - ringstart_[at])};
  }

  // For each ring on which the atoms of `path` (two or more) stand one after the other, with
  // room for one atom more, smallest first: visit(size, atom that follows the path's last).
  // One call answers for every atom that might come next.
  template <class Visit>
  void onward(std::span<const int32_t> path, Visit visit) const;
  // The size of the smallest ring that holds the bond at `entry` of the graph's partners,
  // seen from either of its atoms; 0 when none.
  int32_t smallestat(int32_t entry) const { return smallest_[static_cast<size_t>(entry)]; }

 private:
  // A ring as the search finds it, before each is kept once.
  struct Ring {
    std::array<int32_t, kLargest> atoms{};
    int32_t size = 0;
    auto operator<=>(const Ring&) const = default;
  };

  // Every bond's shortest ring, as found: a ring once or more.
  static std::vector<Ring> searchall(const Graph& graph, std::span<const uint8_t> taken, std::span<const int32_t> branch,
                                     int32_t largest, std::span<const int32_t> searchorder);
  void listatbonds();
  void notesmallest();
  // The entry of bond a-b in the graph's partners of the lower atom; -1 when not bonded.
  int32_t bondof(int32_t a, int32_t b) const;

  // The rings kept, one after another: ring r is ringatoms_[ringstart_[r], ringstart_[r + 1]).
  std::vector<int32_t> ringatoms_, ringstart_{0};
  const Graph& graph_;
  std::vector<int32_t> start_{0};  // by bond entry: where its rings begin in ofbond_
  std::vector<int32_t> ofbond_;    // each bond's rings, smallest first
  std::vector<int32_t> smallest_;  // by bond entry, from either atom: its smallest ring's size
};

// The atom after `path` along `ring`, one way round or the other; -1 when the path does not
// stand along it.
int32_t following(std::span<const int32_t> ring, std::span<const int32_t> path);

template <class Visit>
void SmallRings::onward(std::span<const int32_t> path, Visit visit) const {
  const int32_t e = bondof(path[0], path[1]);
  if (e < 0) return;
  for (int32_t i = start_[static_cast<size_t>(e)]; i < start_[static_cast<size_t>(e) + 1]; ++i) {
    const std::span<const int32_t> atoms = ring(ofbond_[static_cast<size_t>(i)]);
    if (path.size() >= atoms.size()) continue;
    if (const int32_t next = following(atoms, path); next >= 0) visit(static_cast<int32_t>(atoms.size()), next);
  }
}
