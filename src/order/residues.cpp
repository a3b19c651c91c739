// Two passes over the written atoms: the members of each residue, then the list again with
// each residue as one block where it is first met.
#include "order/residues.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>

namespace {

using Members = std::map<int32_t, std::vector<int32_t>>;  // residue: its atoms in walk order

struct NamePlace {
  int32_t place = 0;  // in the lowest residue's order
  int32_t part = 0;
};
struct Reference {
  std::unordered_map<int32_t, NamePlace> places;  // by name
  std::vector<int32_t> atoms;                     // of the lowest residue
};

// A residue follows its class's order when its names are bonded as in the lowest residue's,
// and it stands in one part (an alternative of a whole residue) or its names stand in the
// same parts as the lowest residue's; a residue disordered otherwise keeps its own walk, so
// that its end atoms stay by their atoms.
bool alike(const OrderModel& model, const std::vector<int32_t>& atoms, const Reference& reference) {
  auto atom = [&](int32_t a) -> const OrderAtom& { return model.atoms[static_cast<size_t>(a)]; };
  if (!bondedalike(model, atoms, reference.atoms)) return false;
  const bool onepart = std::all_of(atoms.begin(), atoms.end(), [&](int32_t a) { return atom(a).part == atom(atoms.front()).part; });
  return onepart || std::all_of(atoms.begin(), atoms.end(), [&](int32_t a) {
           const auto at = reference.places.find(atom(a).name);
           return at == reference.places.end() || at->second.part == atom(a).part;
         });
}

// Each class's lowest residue gives the other residues of the class their order of names,
// within each stretch of one part, so that disorder sites stay whole.
void inclassorder(const OrderModel& model, Members& members) {
  auto atom = [&](int32_t a) -> const OrderAtom& { return model.atoms[static_cast<size_t>(a)]; };
  std::map<int32_t, Reference> references;  // by class
  for (auto& [residue, atoms] : members) {
    const int32_t residueclass = atom(atoms.front()).residueclass;
    if (residueclass == 0) continue;
    const auto [found, first] = references.try_emplace(residueclass);
    Reference& reference = found->second;
    if (first) {
      for (const int32_t a : atoms) {
        reference.places.try_emplace(atom(a).name, NamePlace{static_cast<int32_t>(reference.places.size()), atom(a).part});
      }
      reference.atoms = atoms;
      continue;
    }
    if (!alike(model, atoms, reference)) continue;
    auto placeof = [&](int32_t a) {
      const auto at = reference.places.find(atom(a).name);
      return at == reference.places.end() ? std::numeric_limits<int32_t>::max() : at->second.place;
    };
    for (auto begin = atoms.begin(); begin != atoms.end();) {
      const auto end = std::find_if(begin, atoms.end(), [&](int32_t a) { return atom(a).part != atom(*begin).part; });
      std::stable_sort(begin, end, [&](int32_t x, int32_t y) { return placeof(x) < placeof(y); });
      begin = end;
    }
  }
}

}  // namespace

bool bondedalike(const OrderModel& model, std::span<const int32_t> atoms, std::span<const int32_t> reference) {
  auto atom = [&](int32_t a) -> const OrderAtom& { return model.atoms[static_cast<size_t>(a)]; };
  std::unordered_map<int32_t, int32_t> named;  // by name: the reference's atom
  for (const int32_t a : reference) named.try_emplace(atom(a).name, a);
  for (const int32_t a : atoms) {
    const auto at = named.find(atom(a).name);
    if (at == named.end() || atom(a).hydrogen) continue;
    for (const int32_t b : model.bonds.partners(a)) {
      if (atom(b).residue != atom(a).residue || atom(b).hydrogen) continue;
      const auto to = named.find(atom(b).name);
      if (to != named.end() && !model.bonds.bonded(at->second, to->second)) return false;
    }
  }
  return true;
}

std::vector<int32_t> residueswhole(const OrderModel& model, std::span<const int32_t> written) {
  Members members;
  for (const int32_t a : written) {
    const int32_t residue = model.atoms[static_cast<size_t>(a)].residue;
    if (residue != 0) members[residue].push_back(a);
  }
  inclassorder(model, members);
  std::vector<int32_t> placed;
  placed.reserve(written.size());
  for (const int32_t a : written) {
    const int32_t residue = model.atoms[static_cast<size_t>(a)].residue;
    if (residue == 0) {
      placed.push_back(a);
      continue;
    }
    const auto found = members.find(residue);
    if (found == members.end() || found->second.empty()) continue;
    placed.insert(placed.end(), found->second.begin(), found->second.end());
    found->second.clear();
  }
  return placed;
}
