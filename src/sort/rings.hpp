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
  // depend on the numbering alone.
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

  // The rings kept, one after another: ring r is ringatoms_[ringstart_[r], ringstart_[r + 1]).
  std::vector<int32_t> ringatoms_, ringstart_{0};
};

