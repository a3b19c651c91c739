// A grid of cubes over the atoms' coordinates, so that a source atom meets only the atoms
// near it instead of the whole table.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

class BondGrid {
 public:
  // Indexes atoms 1..count by their coordinates (element 0 of each array is unused).
  BondGrid(std::span<const float> x, std::span<const float> y, std::span<const float> z,
           int32_t count);

  // Calls visit(atom) for every atom that may lie within bond reach of `atom`: at least all
  // of them, the atom itself possibly included; the caller makes the exact test.
  template <class Visit>
  void nearby(int32_t atom, Visit&& visit) const {
    const int64_t cell = cellof_[static_cast<size_t>(atom)];
    if (cell == kLoose) {
      for (int32_t other = 1; other <= count_; ++other) visit(other);
      return;
    }
    for (const int64_t offset : neighbouroffsets()) {
      if (const auto found = cells_.find(cell + offset); found != cells_.end()) {
        for (const int32_t other : found->second) visit(other);
      }
    }
    for (const int32_t other : loose_) visit(other);
  }

 private:
  static constexpr int64_t kLoose = INT64_MIN;
  static const std::vector<int64_t>& neighbouroffsets();
  static int64_t cellkey(float x, float y, float z);

  int32_t count_;
  std::vector<int64_t> cellof_;
  std::unordered_map<int64_t, std::vector<int32_t>> cells_;
  std::vector<int32_t> loose_;  // atoms off the grid, met by every source
};
