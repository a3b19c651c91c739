// Each rule narrows the candidates by the bond graph; where atoms are left tied, the one whose
// colour reaches farthest from the centre of its fragment (over every copy of the molecule)
// is taken, then the farthest in this copy, then the smaller (residue, name). Distances that
// agree within 0.001 Å are ties, so that a molecule assembled from another copy, whose
// positions differ in the last bits, starts at the same atom.
#include "order/startatom.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "order/poorstart.hpp"

namespace {

constexpr double kTie = 0.001;  // Å
constexpr int32_t kBranching = 3;  // bonds to atoms other than hydrogen

}  // namespace

StartAtoms::StartAtoms(const OrderModel& model, const SharedSites& shared, const TieBreaks& ties,
                       const std::vector<int32_t>& branches, const std::vector<std::vector<int32_t>>& fragments)
    : model_(model), shared_(shared), ties_(ties), branches_(branches) {
  for (const std::vector<int32_t>& fragment : fragments) {
    const std::vector<int32_t> among = candidates(fragment);
    const std::vector<double> distance = fromcentre(fragment, among);
    for (size_t i = 0; i < among.size(); ++i) {
      double& reach = reach_[ties_.colours[static_cast<size_t>(among[i])]];  // 0 when new
      reach = std::max(reach, distance[i]);
    }
  }
}

// The atoms other than hydrogen of the part written first (part 0 when there is one), the
// minor components of shared sites aside.
std::vector<int32_t> StartAtoms::candidates(std::span<const int32_t> fragment) const {
  bool any = false;
  int32_t first = 0;
  for (const int32_t a : fragment) {
    if (atom(a).hydrogen || (any && !partbefore(atom(a).part, first))) continue;
    first = atom(a).part;
    any = true;
  }
  std::vector<int32_t> found;
  for (const int32_t a : fragment) {
    if (!atom(a).hydrogen && atom(a).part == first && !shared_.minor(a)) found.push_back(a);
  }
  if (found.empty()) {
    for (const int32_t a : fragment) {
      if (!atom(a).hydrogen) found.push_back(a);
    }
  }
  return found;
}

std::vector<double> StartAtoms::fromcentre(std::span<const int32_t> fragment, const std::vector<int32_t>& among) const {
  std::array<float, 3> sum{0.0f, 0.0f, 0.0f};
  int32_t heavy = 0;
  for (const int32_t a : fragment) {
    if (atom(a).hydrogen) continue;
    for (size_t k = 0; k < 3; ++k) sum[k] += atom(a).position[k];
    ++heavy;
  }
  OrderAtom centre;
  for (size_t k = 0; k < 3; ++k) centre.position[k] = sum[k] / static_cast<float>(std::max(heavy, 1));
  std::vector<double> distance;
  distance.reserve(among.size());
  for (const int32_t a : among) distance.push_back(std::sqrt(static_cast<double>(squareddistance(atom(a), centre))));
  return distance;
}

// Of atoms the rules leave tied: the colour that reaches farthest (colours that reach alike
// by the colour itself: arbitrary, but alike in every copy); of its atoms, the first in the
// numbering the copies of a repeated molecule share, else the farthest in this fragment, else the
// lowest in the model's own order.
int32_t StartAtoms::best(std::span<const int32_t> fragment, const std::vector<int32_t>& tied) const {
  const auto reachof = [&](int32_t a) {
    const auto found = reach_.find(ties_.colours[static_cast<size_t>(a)]);
    return found == reach_.end() ? 0.0 : found->second;
  };
  double farthest = 0.0;
  for (const int32_t a : tied) farthest = std::max(farthest, reachof(a));
  std::vector<int32_t> reaching;
  for (const int32_t a : tied) {
    if (reachof(a) >= farthest - kTie) reaching.push_back(a);
  }
  const int32_t first = *std::min_element(reaching.begin(), reaching.end(), [&](int32_t x, int32_t y) { return ties_.before(x, y); });
  if (ties_.places[static_cast<size_t>(first)] >= 0) return first;
  std::erase_if(reaching, [&](int32_t a) { return ties_.colours[static_cast<size_t>(a)] != ties_.colours[static_cast<size_t>(first)]; });
  const std::vector<double> distance = fromcentre(fragment, reaching);
  const double longest = *std::max_element(distance.begin(), distance.end());
  for (size_t i = 0; i < reaching.size(); ++i) {
    if (distance[i] >= longest - kTie) return reaching[i];  // ascending: the lowest tie
  }
  return reaching.front();
}


int32_t StartAtoms::choose(std::span<const int32_t> fragment, std::span<const int32_t> named) const {
  for (const int32_t a : named) {
    if (a >= 0 && std::binary_search(fragment.begin(), fragment.end(), a)) return a;
  }
  const std::vector<int32_t> among = candidates(fragment);
  if (among.empty()) return fragment.front();
  const int32_t chosen = best(fragment, narrowed(among));
  const int32_t anchor = poorstartanchor(model_, branches_, chosen);
  return anchor >= 0 ? anchor : chosen;
}

// What the first rule that applies leaves of the candidates: the heaviest metals; the centre
// of a star; a unique heaviest atom with three or more bonds; the heaviest heteroatoms of a
// lone ring; else all of them.
std::vector<int32_t> StartAtoms::narrowed(const std::vector<int32_t>& among) const {
  const auto ofelement = [&](std::vector<int32_t> atoms, bool metalsonly) {
    std::erase_if(atoms, [&](int32_t a) { return metalsonly && !atom(a).metal; });
    int32_t heaviest = 0;
    for (const int32_t a : atoms) heaviest = std::max(heaviest, atom(a).element);
    std::erase_if(atoms, [&](int32_t a) { return atom(a).element != heaviest; });
    return atoms;
  };
  if (std::vector<int32_t> metals = ofelement(among, true); !metals.empty()) return metals;
  if (const int32_t centre = starcentre(among); centre >= 0) return {centre};
  if (const std::vector<int32_t> heaviest = ofelement(among, false); heaviest.size() == 1 && chemicalneighbours(model_, heaviest.front()) >= kBranching) {
    return heaviest;
  }
  if (std::vector<int32_t> hetero = ofelement(loneringheteroatoms(among), false); !hetero.empty()) return hetero;
  return among;
}

// One atom bonded to every other atom of the candidates, at least three of them: BF4, ClO4,
// PF6, SO4, NO3, also when the whole ion has an alternative in another part.
int32_t StartAtoms::starcentre(const std::vector<int32_t>& among) const {
  constexpr size_t kSmallestStar = 4;  // the centre and three around it
  if (among.size() < kSmallestStar) return -1;
  for (const int32_t a : among) {
    const auto partners = model_.bonds.partners(a);
    if (partners.size() + 1 < among.size()) continue;  // too few bonds to reach every other
    const auto bonded = std::count_if(partners.begin(), partners.end(), [&](int32_t b) {
      return std::binary_search(among.begin(), among.end(), b);
    });
    if (static_cast<size_t>(bonded) + 1 == among.size()) return a;
  }
  return -1;
}

// When the candidates hold exactly one ring (THF, a pyridine with its substituents): the ring's
// atoms other than carbon; else none.
std::vector<int32_t> StartAtoms::loneringheteroatoms(const std::vector<int32_t>& among) const {
  // Larger fragments are no lone ring with its substituents; counting their bonds would cost.
  constexpr size_t kLargest = 256;
  if (among.size() > kLargest) return {};
  const auto within = [&](int32_t b) { return std::binary_search(among.begin(), among.end(), b); };
  std::vector<int32_t> degree(among.size(), 0);
  size_t bonds = 0;
  for (size_t i = 0; i < among.size(); ++i) {
    const auto partners = model_.bonds.partners(among[i]);
    degree[i] = static_cast<int32_t>(std::count_if(partners.begin(), partners.end(), within));
    bonds += static_cast<size_t>(degree[i]);
  }
  if (bonds / 2 != among.size()) return {};  // a tree, or more than one ring
  // Leaves are taken off until only the ring is left.
  std::vector<size_t> leaves;
  for (size_t i = 0; i < among.size(); ++i) {
    if (degree[i] <= 1) leaves.push_back(i);
  }
  while (!leaves.empty()) {
    const size_t i = leaves.back();
    leaves.pop_back();
    degree[i] = -1;
    for (const int32_t b : model_.bonds.partners(among[i])) {
      if (!within(b)) continue;
      const auto j = static_cast<size_t>(std::lower_bound(among.begin(), among.end(), b) - among.begin());
      if (degree[j] > 0 && --degree[j] == 1) leaves.push_back(j);
    }
  }
  constexpr int32_t kCarbon = 6;
  std::vector<int32_t> hetero;
  for (size_t i = 0; i < among.size(); ++i) {
    if (degree[i] >= 2 && atom(among[i]).element != kCarbon) hetero.push_back(among[i]);
  }
  return hetero;
}
