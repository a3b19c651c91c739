// Keep mode's unit order on generated structures with units of every kind, against the walk's
// atom order carried over to the units step by step in the plainest way: units where their
// earliest atom other than hydrogen stands, units of hydrogens right after the unit of their
// parent, residues whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "keep/atomlookup.hpp"
#include "order/disorder.hpp"
#include "keep/keepreader.hpp"
#include "keep/keepsort.hpp"
#include "keep/keepwriter.hpp"
#include "keep/ordermodel.hpp"
#include "keep/rangerewrite.hpp"
#include "keep/ranges.hpp"
#include "keep/unitorder.hpp"
#include "keep/units.hpp"
#include "order/walk.hpp"
#include "support/unitstructure.hpp"

namespace {

// Builds the expected file by a second route and compares it with what keepsort returns. derive
// ranks the file's atoms by the walk, gives each unit a rank taken from its members and sorts the
// units, then rearranges them twice, first for hydrogens and then for residues, so that the
// residue step has the last word. The test passes that order through the range rewriting and
// writekeep, so whole texts can be compared and not just orders.
struct Derived {
  std::vector<int32_t> order;  // units in the order they are written
  int32_t followers = 0;       // units of hydrogens placed behind a parent's unit
};

Derived derive(const KeepFile& file, const UnitSplit& split) {
  const OrderModel model = ordermodel(file);
  const Walk walk = walkstructure(model, disordersites(model), WalkChoices{});
  // Atoms that the walk leaves out keep INT32_MAX and so sort behind the ranked ones, while -1 in
  // parent marks an atom that hangs on no other.
  std::vector<int32_t> rank(file.atoms.size(), INT32_MAX);
  std::vector<int32_t> parent(file.atoms.size(), -1);
  int32_t next = 0;
  for (const WalkedFragment& fragment : walk.fragments) {
    // The walk refers to atoms by their place in the model, so fileatom carries each one back to
    // its index in the file. next is not reset between fragments, which ranks a whole fragment
    // ahead of the one after it.
    for (const int32_t a : fragment.atoms) rank[static_cast<size_t>(model.atoms[static_cast<size_t>(a)].fileatom)] = next++;
  }
  for (size_t a = 0; a < model.atoms.size(); ++a) {
    if (walk.parent[a] >= 0) {
      parent[static_cast<size_t>(model.atoms[a].fileatom)] = model.atoms[static_cast<size_t>(walk.parent[a])].fileatom;
    }
  }
  const size_t units = split.units.size();
  std::vector<std::vector<int32_t>> members(units);  // by unit: its atoms, input order
  for (size_t a = 0; a < file.atoms.size(); ++a) {
    if (!file.atoms[a].qpeak && split.unitofatom[a] >= 0) members[static_cast<size_t>(split.unitofatom[a])].push_back(static_cast<int32_t>(a));
  }
  std::vector<int32_t> earliest(units, INT32_MAX);
  for (size_t u = 0; u < units; ++u) {
    // A hydrogen walked before the unit's first heavier atom must not pull the unit forward: with
    // a hydrogen at rank 3 and a carbon at rank 5 the unit gets 5. Only a unit made of hydrogens
    // alone uses their ranks.
    bool heavy = false;
    for (const int32_t a : members[u]) heavy = heavy || !file.atoms[static_cast<size_t>(a)].hydrogen;
    for (const int32_t a : members[u]) {
      if (heavy && file.atoms[static_cast<size_t>(a)].hydrogen) continue;
      earliest[u] = std::min(earliest[u], rank[static_cast<size_t>(a)]);
    }
    // Ranks start at 0, so -1 puts pinned units in front of those that are not.
    if (split.units[u].pinned) earliest[u] = -1;
  }
  std::vector<int32_t> byatoms(units);
  for (size_t u = 0; u < units; ++u) byatoms[u] = static_cast<int32_t>(u);
  // Units with equal values, such as several pinned ones or several left at INT32_MAX, must keep
  // their order in the split, hence the stable sort.
  std::stable_sort(byatoms.begin(), byatoms.end(), [&](int32_t a, int32_t b) {
    return earliest[static_cast<size_t>(a)] < earliest[static_cast<size_t>(b)];
  });

  auto atomof = [&](int32_t a) -> const KeepAtom& { return file.atoms[static_cast<size_t>(a)]; };
  std::map<int32_t, std::vector<int32_t>> followers;  // by parent unit
  std::vector<bool> follows(units, false);
  for (const int32_t u : byatoms) {
    const auto& atoms = members[static_cast<size_t>(u)];
    const bool allhydrogen = std::all_of(atoms.begin(), atoms.end(), [&](int32_t a) { return atomof(a).hydrogen; });
    // all_of is true for an empty list, so emptiness is tested before atoms[0] is read. The first
    // atom's parent speaks for the entire unit.
    if (atoms.empty() || !allhydrogen || parent[static_cast<size_t>(atoms[0])] < 0) continue;
    const int32_t leader = split.unitofatom[static_cast<size_t>(parent[static_cast<size_t>(atoms[0])])];
    // A unit recorded as its own follower would be skipped in the next loop and never written, so
    // a parent inside the unit does not count.
    if (leader == u) continue;
    // Filled in byatoms order, so several hydrogen units on one parent keep their rank order
    // behind it.
    followers[leader].push_back(u);
    follows[static_cast<size_t>(u)] = true;
  }
  Derived derived;
  std::vector<int32_t> withhydrogens;
  for (const int32_t u : byatoms) {
    if (follows[static_cast<size_t>(u)]) continue;
    withhydrogens.push_back(u);
    for (const int32_t h : followers[u]) withhydrogens.push_back(h);
    derived.followers += static_cast<int32_t>(followers[u].size());
  }

  auto residueof = [&](int32_t u) { return atomof(members[static_cast<size_t>(u)][0]).residue; };
  std::vector<bool> placed(units, false);
  for (const int32_t u : withhydrogens) {
    if (placed[static_cast<size_t>(u)]) continue;
    for (const int32_t v : withhydrogens) {
      // Residue 0 is not gathered. Units of residues 0, 2, 0, 2 come out as first, second, fourth,
      // third: the earliest unit of a residue decides where the residue stands.
      const bool together = v == u || (residueof(u) != 0 && residueof(v) == residueof(u));
      if (!together || placed[static_cast<size_t>(v)]) continue;
      derived.order.push_back(v);
      placed[static_cast<size_t>(v)] = true;
    }
  }
  return derived;
}

std::vector<std::string> atomnames(const std::string& text) {
  std::vector<std::string> names;
  for (const KeepAtom& atom : readkeep(text).atoms) names.push_back(atom.name);
  return names;
}

TEST(KeepAgainstReference, GeneratedStructuresTakeTheStraightforwardSortingsOrder) {
  int32_t followers = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    // The second argument stays within 3 to 11: seed 1 gives 4, seed 8 gives 11 and seed 9 wraps
    // round to 3.
    const std::string text = unitstructure(seed, 3 + static_cast<int32_t>(seed % 9));
    const KeepFile file = readkeep(text);
    const UnitSplit split = findunits(file);
    const Derived derived = derive(file, split);
    const AtomLookup lookup(file);
    const auto rewrites = rewriteranges(file, rangeuses(file, lookup), writtenatoms(file, split, derived.order));
    const std::string expected = writekeep(file, split, derived.order, rewrites);
    const KeepResult kept = keepsort(text);
    // Names come first because a wrong order shows more plainly there than in the full text. The
    // assertion ends the test at the first seed that differs and prints its input.
    ASSERT_EQ(atomnames(kept.text), atomnames(expected)) << "seed " << seed << "\n" << text;
    EXPECT_EQ(kept.text, expected) << "seed " << seed;
    followers += derived.followers;
  }
  // The structures must exercise the rules they were made for.
  EXPECT_GT(followers, 20);
}

}  // namespace
