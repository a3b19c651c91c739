// One pass over the bonds and one over the sites join the atoms; the sets are read off by root.
#include "order/fragments.hpp"

#include <map>

#include "model/joinedsets.hpp"

std::vector<std::vector<int32_t>> orderfragments(const OrderModel& model, const DisorderSites& sites) {
  JoinedSets joined(model.atoms.size());
  for (int32_t a = 0; a < model.bonds.size(); ++a) {
    for (const int32_t b : model.bonds.partners(a)) joined.join(a, b);
  }
  for (const auto& site : sites.sites) {
    for (const auto& block : site) {
      for (const int32_t a : block) joined.join(a, site.front().front());
    }
  }
  std::map<int32_t, std::vector<int32_t>> members;
  for (int32_t a = 0; a < model.bonds.size(); ++a) members[joined.find(a)].push_back(a);
  std::vector<std::vector<int32_t>> fragments;
  for (auto& [root, atoms] : members) fragments.push_back(std::move(atoms));
  return fragments;
}
