// Small rings of a bond graph: the shortest ring through every bond, up to a size.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/graph.hpp"

class SmallRings {
 public:
  // Over the atoms `taken` marks (non-zero), rings of at most `largest` atoms. Neighbours are
  // searched lowest first, so the rings found depend on the numbering alone.
  SmallRings(const Graph& graph, std::span<const uint8_t> taken, int32_t largest);

  // Each ring in order round it, starting at its lowest atom, the lower neighbour second.
  const std::vector<std::vector<int32_t>>& rings() const { return rings_; }

  // The size of the smallest ring on which the atoms of `path` stand one after the other;
  // 0 when none.
  int32_t through(std::span<const int32_t> path) const;
  // The size of the smallest ring that holds the bond c-n; 0 when none.
  int32_t ofbond(int32_t c, int32_t n) const;

 private:
  std::vector<std::vector<int32_t>> rings_;
  std::vector<std::vector<int32_t>> ofatom_;  // by atom: the rings that hold it
};
