// A shared site stands where its major component stands in the element order.
#include "order/network.hpp"

#include <algorithm>

namespace {

constexpr int32_t kCarbon = 6;

}  // namespace

// The carbon test covers the whole fragment, while one atom flagged as polymer is enough; an empty
// fragment gives false.
bool inorganicnetwork(const OrderModel& model, std::span<const int32_t> fragment) {
  bool polymer = false;
  for (const int32_t a : fragment) {
    const OrderAtom& atom = model.atoms[static_cast<size_t>(a)];
    if (atom.element == kCarbon) return false;
    polymer = polymer || atom.polymer;
  }
  return polymer;
}

std::vector<int32_t> byelement(const OrderModel& model, const SharedSites& shared, std::span<const int32_t> fragment) {
  std::vector<int32_t> leaders;
  for (const int32_t a : fragment) {
    if (!model.atoms[static_cast<size_t>(a)].hydrogen && shared.leads(a)) leaders.push_back(a);
  }
  // Stable, so that leaders of one element keep the order they have in the fragment.
  std::stable_sort(leaders.begin(), leaders.end(), [&](int32_t x, int32_t y) {
    return model.atoms[static_cast<size_t>(x)].element > model.atoms[static_cast<size_t>(y)].element;
  });
  std::vector<int32_t> listed;
  for (const int32_t a : leaders) {
    const int32_t site = shared.siteof[static_cast<size_t>(a)];
    if (site < 0) {
      listed.push_back(a);
      continue;
    }
    // The whole site goes in at its leader's place, whatever the other elements: a site led by Al
    // (13) with a minor Si (14) is listed behind a lone Si.
    for (const int32_t member : shared.sites[static_cast<size_t>(site)]) listed.push_back(member);
  }
  return listed;
}
