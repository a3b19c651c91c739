// Distances that agree within 0.001 Å are ties, so that a molecule assembled from another
// copy, whose positions differ in the last bits, starts at the same atom; ties go to the
// lowest in the model's own order, that is the smaller (residue, name).
#include "order/startatom.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kTie = 0.001;  // Å

// The atoms other than hydrogen of the part written first (part 0 when there is one), the
// minor components of shared sites aside.
std::vector<int32_t> candidates(const OrderModel& model, const SharedSites& shared, std::span<const int32_t> fragment) {
  auto atom = [&](int32_t a) -> const OrderAtom& { return model.atoms[static_cast<size_t>(a)]; };
  bool any = false;
  int32_t first = 0;
  for (const int32_t a : fragment) {
    if (atom(a).hydrogen || (any && !partbefore(atom(a).part, first))) continue;
    first = atom(a).part;
    any = true;
  }
  std::vector<int32_t> found;
  for (const int32_t a : fragment) {
    if (!atom(a).hydrogen && atom(a).part == first && !shared.minor(a)) found.push_back(a);
  }
  if (found.empty()) {
    for (const int32_t a : fragment) {
      if (!atom(a).hydrogen) found.push_back(a);
    }
  }
  return found;
}

int32_t heaviestmetal(const OrderModel& model, const std::vector<int32_t>& candidates) {
  int32_t metal = -1;
  for (const int32_t a : candidates) {
    const OrderAtom& atom = model.atoms[static_cast<size_t>(a)];
    if (atom.metal && (metal < 0 || atom.element > model.atoms[static_cast<size_t>(metal)].element)) metal = a;
  }
  return metal;
}

// One atom bonded to every other atom other than hydrogen of its part, at least three of them:
// BF4, ClO4, PF6, SO4, NO3, also when the whole ion has an alternative in another part.
int32_t starcentre(const OrderModel& model, const std::vector<int32_t>& candidates, std::span<const int32_t> fragment) {
  auto atom = [&](int32_t a) -> const OrderAtom& { return model.atoms[static_cast<size_t>(a)]; };
  const int32_t part = atom(candidates.front()).part;
  auto inpart = [&](int32_t a) { return !atom(a).hydrogen && atom(a).part == part; };
  const auto heavy = std::count_if(fragment.begin(), fragment.end(), inpart);
  if (heavy < 4) return -1;
  for (const int32_t a : candidates) {
    const auto bonded = std::count_if(model.bonds.partners(a).begin(), model.bonds.partners(a).end(), inpart);
    if (bonded == heavy - 1) return a;
  }
  return -1;
}

int32_t farthest(const OrderModel& model, const std::vector<int32_t>& candidates, std::span<const int32_t> fragment) {
  std::array<float, 3> sum{0.0f, 0.0f, 0.0f};
  int32_t heavy = 0;
  for (const int32_t a : fragment) {
    const OrderAtom& atom = model.atoms[static_cast<size_t>(a)];
    if (atom.hydrogen) continue;
    for (size_t k = 0; k < 3; ++k) sum[k] += atom.position[k];
    ++heavy;
  }
  OrderAtom centre;
  for (size_t k = 0; k < 3; ++k) centre.position[k] = sum[k] / static_cast<float>(std::max(heavy, 1));
  std::vector<double> distance;
  for (const int32_t a : candidates) {
    distance.push_back(std::sqrt(static_cast<double>(squareddistance(model.atoms[static_cast<size_t>(a)], centre))));
  }
  const double longest = *std::max_element(distance.begin(), distance.end());
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (distance[i] >= longest - kTie) return candidates[i];  // candidates ascend: the lowest tie
  }
  return candidates.front();
}

}  // namespace

int32_t startatom(const OrderModel& model, const SharedSites& shared, std::span<const int32_t> fragment,
                  std::span<const int32_t> named) {
  for (const int32_t a : named) {
    if (a >= 0 && std::binary_search(fragment.begin(), fragment.end(), a)) return a;
  }
  const std::vector<int32_t> found = candidates(model, shared, fragment);
  if (found.empty()) return fragment.front();
  if (const int32_t metal = heaviestmetal(model, found); metal >= 0) return metal;
  if (const int32_t centre = starcentre(model, found, fragment); centre >= 0) return centre;
  return farthest(model, found, fragment);
}
