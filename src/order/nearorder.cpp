// A pass over the atoms by number jumps about the structure when the names run in no spatial
// order, and work that reads each atom's neighbours then misses the processor's caches on
// large structures. Cells of a few Å, row by row, keep what such a pass reads within a slab.
#include "order/nearorder.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kCellWidth = 4.0f;
// Cells along each axis beyond this share the last one: the order only needs to be near.
constexpr int64_t kMostCells = 1024;

bool finite(const std::array<float, 3>& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

}  // namespace

std::vector<int32_t> nearorder(const OrderModel& model) {
  std::array<float, 3> low{0.0f, 0.0f, 0.0f};
  bool any = false;
  for (const OrderAtom& atom : model.atoms) {
    if (!finite(atom.position)) continue;
    for (size_t k = 0; k < 3; ++k) low[k] = any ? std::min(low[k], atom.position[k]) : atom.position[k];
    any = true;
  }
  const auto cellalong = [&](const std::array<float, 3>& p, size_t k) {
    const float cells = (p[k] - low[k]) / kCellWidth;  // finite or infinite, never not-a-number
    return static_cast<int64_t>(std::min(cells, static_cast<float>(kMostCells - 1)));
  };
  std::vector<std::pair<int64_t, int32_t>> keyed(model.atoms.size());
  for (size_t a = 0; a < model.atoms.size(); ++a) {
    const std::array<float, 3>& p = model.atoms[a].position;
    const int64_t cell = finite(p) ? (cellalong(p, 2) * kMostCells + cellalong(p, 1)) * kMostCells + cellalong(p, 0) : 0;
    keyed[a] = {cell, static_cast<int32_t>(a)};
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<int32_t> order(keyed.size());
  for (size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].second;
  return order;
}
