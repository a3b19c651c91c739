// Cubes 2.5 Å wide: wider than the bond length by far more than the rounding of a squared
// distance in single precision, so no bonded pair lies in cells that are not neighbours.
// Coordinates that are not finite or too large for the grid keep such atoms off it; they
// are then tested against every atom, as without a grid.
#include "sort/bondgrid.hpp"

#include <cmath>

namespace {
constexpr double kCellEdge = 2.5;
constexpr double kGridReach = 1.0e6;  // Å; the cell indices then stay well inside 21 bits
constexpr int64_t kIndexBias = int64_t{1} << 20;

int64_t packed(int64_t i, int64_t j, int64_t k) {
  return ((i + kIndexBias) << 42) | ((j + kIndexBias) << 21) | (k + kIndexBias);
}
}  // namespace

BondGrid::BondGrid(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                   int32_t count)
    : count_(count), cellof_(static_cast<size_t>(count) + 1, kLoose) {
  for (int32_t atom = 1; atom <= count; ++atom) {
    const auto a = static_cast<size_t>(atom);
    const int64_t cell = cellkey(x[a], y[a], z[a]);
    cellof_[a] = cell;
    if (cell == kLoose) {
      loose_.push_back(atom);
    } else {
      cells_[cell].push_back(atom);
    }
  }
}

int64_t BondGrid::cellkey(float x, float y, float z) {
  const auto inreach = [](float c) { return std::isfinite(c) && std::fabs(c) < kGridReach; };
  if (!inreach(x) || !inreach(y) || !inreach(z)) return kLoose;
  const auto index = [](float c) { return static_cast<int64_t>(std::floor(c / kCellEdge)); };
  return packed(index(x), index(y), index(z));
}

const std::vector<int64_t>& BondGrid::neighbouroffsets() {
  static const std::vector<int64_t> offsets = [] {
    std::vector<int64_t> all;
    for (int64_t i = -1; i <= 1; ++i) {
      for (int64_t j = -1; j <= 1; ++j) {
        for (int64_t k = -1; k <= 1; ++k) all.push_back(packed(i, j, k) - packed(0, 0, 0));
      }
    }
    return all;
  }();
  return offsets;
}
