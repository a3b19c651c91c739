// A pass over the atoms by number jumps about the structure when the names run in no spatial
// order, and work that reads each atom's neighbours then misses the processor's caches on
// large structures. Cells of a few Å, row by row, keep what such a pass reads within a slab.
#include "order/nearorder.hpp"

#include <algorithm>
#include <cmath>

#include "model/bykey.hpp"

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
  const auto cellof = [&](const std::array<float, 3>& p, size_t k) {
    const float width = (p[k] - low[k]) / kCellWidth;  // finite or infinite, never not-a-number
    return static_cast<int64_t>(std::min(width, static_cast<float>(kMostCells - 1)));
  };
  // How many cells each axis has; an atom with no place stands in the first.
  std::array<int64_t, 3> along{1, 1, 1};
  for (const OrderAtom& atom : model.atoms) {
    if (!finite(atom.position)) continue;
    for (size_t k = 0; k < 3; ++k) along[k] = std::max(along[k], cellof(atom.position, k) + 1);
  }
  std::vector<int64_t> keys(model.atoms.size(), 0);
  for (size_t a = 0; a < keys.size(); ++a) {
    const std::array<float, 3>& p = model.atoms[a].position;
    if (finite(p)) keys[a] = (cellof(p, 2) * along[1] + cellof(p, 1)) * along[0] + cellof(p, 0);
  }
  return bykey(keys);
}
