// Placements compose exactly in integers along the walk; each position is then formed once from
// the atom's coordinates as read, so no rounding builds up along a long chain.
#include "symmetry/assemble.hpp"

#include <algorithm>
#include <deque>

namespace {

// The member's index in the ascending fragment, or -1.
int32_t memberindex(std::span<const int32_t> fragment, int32_t atom) {
  const auto at = std::lower_bound(fragment.begin(), fragment.end(), atom);
  return at != fragment.end() && *at == atom ? static_cast<int32_t>(at - fragment.begin()) : -1;
}

}  // namespace

Assembled assemble(const SymmetryBonds& bonds, std::span<const int32_t> fragment, int32_t start) {
  Assembled out;
  out.placement.assign(fragment.size(), Placement{});
  out.position.resize(fragment.size());
  for (size_t m = 0; m < fragment.size(); ++m) out.position[m] = bonds.listed(fragment[m]);
  const int32_t first = memberindex(fragment, start);
  if (first < 0) return out;
  std::vector<uint8_t> placed(fragment.size(), 0);
  placed[static_cast<size_t>(first)] = 1;
  std::deque<int32_t> queue{first};
  while (!queue.empty()) {
    const auto from = static_cast<size_t>(queue.front());
    queue.pop_front();
    for (const SymmetryBond& bond : bonds.partners(fragment[from])) {
      const int32_t to = memberindex(fragment, bond.partner);
      if (to < 0 || placed[static_cast<size_t>(to)] != 0) continue;
      const auto t = static_cast<size_t>(to);
      placed[t] = 1;
      out.placement[t] = bond.transform == 0 ? out.placement[from]
                                             : compose(out.placement[from], Placement::of(bonds.transform(bond.transform)));
      out.position[t] = imagecartesian(bonds.amat(), out.placement[t], bonds.fractional(bond.partner));
      queue.push_back(to);
    }
  }
  return out;
}
