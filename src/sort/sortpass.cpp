// The pass bookkeeping. Rearranging a stretch costs the stretch, not the table behind it.
#include "sort/sortpass.hpp"

#include <algorithm>
#include <numeric>

#include "model/blocks.hpp"
#include "model/recordmove.hpp"
#include "sort/bondtest.hpp"

namespace {
std::vector<float> coordinates(const std::array<float, kSlots>& values) {
  return {values.begin(), values.begin() + par.natom + 1};
}
}  // namespace

SortPass::SortPass()
    : x_(coordinates(par.x)),
      y_(coordinates(par.y)),
      z_(coordinates(par.z)),
      grid_(x_, y_, z_, par.natom),
      positionof_(static_cast<size_t>(par.natom) + 1),
      atomat_(static_cast<size_t>(par.natom) + 1),
      joined_(static_cast<size_t>(par.natom) + 1, 0) {
  std::iota(positionof_.begin(), positionof_.end(), 0);
  std::iota(atomat_.begin(), atomat_.end(), 0);
}

std::vector<int32_t> SortPass::newneighbours(int32_t source, int32_t ipos) const {
  const auto s = static_cast<size_t>(source);
  std::vector<int32_t> found;
  grid_.nearby(source, [&](int32_t atom) {
    const auto a = static_cast<size_t>(atom);
    if (injoinedfragment(atom) || position(atom) < ipos) return;
    if (squareddistance(x_[s], y_[s], z_[s], x_[a], y_[a], z_[a]) < kBondLimit) found.push_back(atom);
  });
  std::sort(found.begin(), found.end(),
            [&](int32_t a, int32_t b) { return position(a) < position(b); });
  return found;
}

void SortPass::bringforward(int32_t from, int32_t to, std::span<const int32_t> front) {
  std::vector<int32_t> order(front.begin(), front.end());
  for (int32_t p = from; p <= to; ++p) {
    if (!injoinedfragment(atomat(p))) order.push_back(atomat(p));
  }
  std::vector<AtomRecord> records;
  records.reserve(order.size());
  for (const int32_t atom : order) records.push_back(getrecord(position(atom)));
  for (size_t i = 0; i < order.size(); ++i) {
    const auto p = from + static_cast<int32_t>(i);
    putrecord(p, records[i]);
    atomat_[static_cast<size_t>(p)] = order[i];
    positionof_[static_cast<size_t>(order[i])] = p;
  }
}
