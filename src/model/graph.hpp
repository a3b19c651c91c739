// Bonds as a graph: every atom's partners in ascending order, kept in one array.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

struct Graph {
  std::vector<int32_t> start{0};  // by atom: where its partners begin; the next atom's start ends them
  std::vector<int32_t> partner;

  int32_t size() const { return static_cast<int32_t>(start.size()) - 1; }
  std::span<const int32_t> partners(int32_t atom) const {
    const auto a = static_cast<size_t>(atom);
    return {partner.data() + start[a], partner.data() + start[a + 1]};
  }
  bool bonded(int32_t a, int32_t b) const;
  // Where b stands among a's partners in `partner`, -1 when they are not bonded: a place for
  // what belongs to the bond as seen from a.
  int32_t bond(int32_t a, int32_t b) const;

  // Over atoms 0..count-1, from pairs that name each bond once.
  static Graph frompairs(int32_t count, std::span<const std::pair<int32_t, int32_t>> pairs);
};
