// The colours are those the order compares, made on a copy of the model in which the atoms
// left out count as hydrogens and every part as 0, so that two files that number their parts
// otherwise still colour one molecule alike.
#include "order/heavyfragments.hpp"

#include <algorithm>
#include <map>

#include "model/joinedsets.hpp"
#include "order/graphcolours.hpp"

namespace {

bool leftout(const OrderModel& model, std::span<const uint8_t> left, int32_t a) {
  return model.atoms[static_cast<size_t>(a)].hydrogen || (!left.empty() && left[static_cast<size_t>(a)] != 0);
}

std::vector<uint64_t> partlesscolours(const OrderModel& model, std::span<const uint8_t> left) {
  OrderModel plain;
  plain.atoms = model.atoms;
  plain.bonds = model.bonds;
  for (size_t a = 0; a < plain.atoms.size(); ++a) {
    plain.atoms[a].part = 0;
    plain.atoms[a].hydrogen = leftout(model, left, static_cast<int32_t>(a));
  }
  return graphcolours(plain);
}

uint64_t keyof(const std::vector<int32_t>& atoms, const std::vector<uint64_t>& colours) {
  std::vector<uint64_t> own;
  own.reserve(atoms.size());
  for (const int32_t a : atoms) own.push_back(colours[static_cast<size_t>(a)]);
  std::sort(own.begin(), own.end());
  uint64_t key = own.size();
  for (const uint64_t colour : own) key = key * 0x100000001b3ULL ^ colour;
  return key;
}

}  // namespace

std::vector<HeavyFragment> heavyfragments(const OrderModel& model, std::span<const uint8_t> left) {
  JoinedSets joined(model.atoms.size());
  for (int32_t a = 0; a < model.bonds.size(); ++a) {
    if (leftout(model, left, a)) continue;
    for (const int32_t b : model.bonds.partners(a)) {
      if (!leftout(model, left, b)) joined.join(a, b);
    }
  }
  std::map<int32_t, std::vector<int32_t>> members;
  for (int32_t a = 0; a < model.bonds.size(); ++a) {
    if (!leftout(model, left, a)) members[joined.find(a)].push_back(a);
  }
  const std::vector<uint64_t> colours = partlesscolours(model, left);
  std::vector<HeavyFragment> fragments;
  fragments.reserve(members.size());
  for (auto& [root, atoms] : members) {
    const uint64_t key = keyof(atoms, colours);
    fragments.push_back({std::move(atoms), key});
  }
  return fragments;
}
