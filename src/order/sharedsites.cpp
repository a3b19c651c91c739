// Two atoms share a site when they stand within 0.1 Å; they are then within bond reach, so
// only bonded and overlapping pairs need looking at.
#include "order/sharedsites.hpp"

#include <algorithm>
#include <utility>

#include "model/bykey.hpp"
#include "model/joinedsets.hpp"

namespace {

constexpr float kSameSiteSquared = 0.1f * 0.1f;

}  // namespace

SharedSites sharedsites(const OrderModel& model) {
  const auto count = model.atoms.size();
  auto atom = [&](int32_t a) -> const OrderAtom& { return model.atoms[static_cast<size_t>(a)]; };
  JoinedSets joined(count);
  std::vector<uint8_t> shares(count, 0);
  auto consider = [&](int32_t a, int32_t b) {
    if (atom(a).hydrogen || atom(b).hydrogen || squareddistance(atom(a), atom(b)) >= kSameSiteSquared) return;
    joined.join(a, b);
    shares[static_cast<size_t>(a)] = shares[static_cast<size_t>(b)] = 1;
  };
  for (int32_t a = 0; a < model.bonds.size(); ++a) {
    for (const int32_t b : model.bonds.partners(a)) {
      if (b > a) consider(a, b);
    }
  }
  for (const auto& [a, b] : model.overlaps) consider(a, b);
  // The sharing atoms by their set's root, then ascending: each run is a site.
  std::vector<int32_t> members;
  std::vector<uint64_t> root(count, 0);
  for (size_t a = 0; a < count; ++a) {
    if (shares[a] == 0) continue;
    members.push_back(static_cast<int32_t>(a));
    root[a] = static_cast<uint64_t>(joined.find(static_cast<int32_t>(a)));
  }
  stablebykey(members, root);
  SharedSites result;
  result.siteof.assign(count, -1);
  result.minorinpart.assign(count, 0);
  for (size_t run = 0; run < members.size();) {
    std::vector<int32_t> atoms;
    const uint64_t site = root[static_cast<size_t>(members[run])];
    for (; run < members.size() && root[static_cast<size_t>(members[run])] == site; ++run) atoms.push_back(members[run]);
    // Highest occupancy first, alike ones as listed; a pair, the most common site, is put in
    // order without the sort's buffer.
    const auto higher = [&](int32_t x, int32_t y) { return atom(x).occupancy > atom(y).occupancy; };
    if (atoms.size() == 2) {
      if (higher(atoms[1], atoms[0])) std::swap(atoms[0], atoms[1]);
    } else {
      std::stable_sort(atoms.begin(), atoms.end(), higher);
    }
    for (size_t i = 0; i < atoms.size(); ++i) {
      const auto a = static_cast<size_t>(atoms[i]);
      result.siteof[a] = static_cast<int32_t>(result.sites.size());
      result.minorinpart[a] = std::any_of(atoms.begin(), atoms.begin() + static_cast<std::ptrdiff_t>(i),
                                          [&](int32_t b) { return atom(b).part == atom(atoms[i]).part; }) ? 1 : 0;
    }
    result.sites.push_back(std::move(atoms));
  }
  return result;
}
