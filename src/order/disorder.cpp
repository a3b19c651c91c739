// Blocks and sites by joining sets: first atoms into blocks, then blocks into sites.
#include "order/disorder.hpp"

#include <algorithm>
#include <map>

#include "model/joinedsets.hpp"

namespace {

bool disordered(const OrderAtom& atom) { return atom.part != 0 && !atom.hydrogen; }

}  // namespace

// Two partitions of the same atoms: every join of blocks is also made in sites, so a block never
// straddles two sites and can be nested under its site's root.
DisorderSites disordersites(const OrderModel& model) {
  const auto count = static_cast<int32_t>(model.atoms.size());
  auto atom = [&](int32_t a) -> const OrderAtom& { return model.atoms[static_cast<size_t>(a)]; };
  JoinedSets blocks(static_cast<size_t>(count));
  JoinedSets sites(static_cast<size_t>(count));
  for (int32_t a = 0; a < count; ++a) {
    if (!disordered(atom(a))) continue;
    for (const int32_t b : model.bonds.partners(a)) {
      if (disordered(atom(b)) && atom(b).part == atom(a).part) {
        blocks.join(a, b);
        sites.join(a, b);
      }
    }
  }
  // An overlap joins sites alone, so the two atoms share a site but stay in separate blocks unless
  // bonds join them.
  for (const auto& [a, b] : model.overlaps) {
    if (disordered(atom(a)) && disordered(atom(b))) sites.join(a, b);
  }
  std::vector<int32_t> around;
  for (int32_t a = 0; a < count; ++a) {
    if (atom(a).part != 0 || atom(a).hydrogen) continue;
    around.clear();
    for (const int32_t b : model.bonds.partners(a)) {
      if (disordered(atom(b))) around.push_back(b);
    }
    for (size_t i = 0; i < around.size(); ++i) {
      for (size_t j = i + 1; j < around.size(); ++j) {
        // Alternatives leaving the same ordered atom belong together. Partners in parts 1, 1 and 2
        // all end in one site through the part 2 atom; partners all in part 1 are not joined here.
        if (atom(around[i]).part != atom(around[j]).part) sites.join(around[i], around[j]);
      }
    }
  }
  DisorderSites result;
  result.siteof.assign(static_cast<size_t>(count), -1);
  std::map<int32_t, std::map<int32_t, std::vector<int32_t>>> members;  // site root: block root: atoms
  for (int32_t a = 0; a < count; ++a) {
    if (disordered(atom(a))) members[sites.find(a)][blocks.find(a)].push_back(a);
  }
  for (auto& [root, byblock] : members) {
    std::vector<std::vector<int32_t>> site;
    for (auto& [block, atoms] : byblock) site.push_back(std::move(atoms));
    // A block's atoms share one part, so its first atom speaks for it; blocks of equal part keep
    // the order of their roots.
    std::stable_sort(site.begin(), site.end(), [&](const auto& x, const auto& y) {
      return partbefore(atom(x.front()).part, atom(y.front()).part);
    });
    for (const auto& block : site) {
      // The site is pushed only after this loop, so the current size is its index.
      for (const int32_t a : block) result.siteof[static_cast<size_t>(a)] = static_cast<int32_t>(result.sites.size());
    }
    result.sites.push_back(std::move(site));
  }
  return result;
}
