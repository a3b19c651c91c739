// Keep mode's order on generated structures with units of every kind, against the order that
// the straightforward sorting gives the same atoms under the same bond test, carried over to
// the units step by step: units where their earliest atom stands, a lone hydrogen right after
// the unit of its one parent in its residue, residues whole.
#include <gtest/gtest.h>

#include <gemmi/elem.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "keep/keepreader.hpp"
#include "keep/keepsort.hpp"
#include "keep/keeptable.hpp"
#include "keep/keepwriter.hpp"
#include "keep/units.hpp"
#include "model/blocks.hpp"
#include "support/console.hpp"
#include "support/referencesort.hpp"
#include "support/unitstructure.hpp"

namespace {

struct Derived {
  std::vector<int32_t> order;  // units in the order they are written
  SortSummary summary;
  int32_t followers = 0;  // lone hydrogens placed behind a parent
};

BondRule radiusrule(const KeepFile& file, const std::vector<int32_t>& atoms) {
  BondRule rule{{0.0f}, {0}};
  for (const int32_t a : atoms) {
    const KeepAtom& atom = file.atoms[static_cast<size_t>(a)];
    rule.radius.push_back(gemmi::Element(file.elements.at(static_cast<size_t>(atom.sfac - 1))).covalent_r());
    rule.part.push_back(atom.part);
  }
  return rule;
}

// Every pair tested, at the input positions, before the sorting moves anything.
std::vector<std::vector<int32_t>> allbonds(const BondRule& rule, int32_t count) {
  std::vector<std::vector<int32_t>> bonds(static_cast<size_t>(count) + 1);
  for (int32_t i = 1; i <= count; ++i) {
    for (int32_t j = i + 1; j <= count; ++j) {
      const float dx = par.x[i] - par.x[j];
      const float dy = par.y[i] - par.y[j];
      const float dz = par.z[i] - par.z[j];
      const float d2 = dx * dx + dy * dy + dz * dz;
      const float reach = rule.radius[i] + rule.radius[j] + 0.5f;
      const bool apart = rule.part[i] != 0 && rule.part[j] != 0 && rule.part[i] != rule.part[j];
      if (d2 < reach * reach && !apart) {
        bonds[static_cast<size_t>(i)].push_back(j);
        bonds[static_cast<size_t>(j)].push_back(i);
      }
    }
  }
  return bonds;
}

Derived derive(const KeepFile& file, const UnitSplit& split) {
  const std::vector<int32_t> atoms = filltable(file);
  const BondRule rule = radiusrule(file, atoms);
  const auto bonds = allbonds(rule, par.natom);
  Derived derived;
  {
    const ScriptedConsole console("\n");
    derived.summary = referencesortfrag(0, 0, rule);
  }
  const size_t units = split.units.size();
  std::vector<int32_t> earliest(units, INT32_MAX);
  std::vector<std::vector<int32_t>> members(units);  // by unit: table positions, input order
  for (size_t p = 1; p <= atoms.size(); ++p) {
    members[static_cast<size_t>(split.unitofatom[static_cast<size_t>(atoms[p - 1])])].push_back(static_cast<int32_t>(p));
  }
  for (size_t at = 0; at < derived.summary.order.size(); ++at) {
    const auto p = static_cast<size_t>(derived.summary.order[at]);
    auto& key = earliest[static_cast<size_t>(split.unitofatom[static_cast<size_t>(atoms[p - 1])])];
    key = std::min(key, static_cast<int32_t>(at));
  }
  for (size_t u = 0; u < units; ++u) {
    if (split.units[u].pinned) earliest[u] = -1;
  }
  std::vector<int32_t> byatoms(units);
  for (size_t u = 0; u < units; ++u) byatoms[u] = static_cast<int32_t>(u);
  std::stable_sort(byatoms.begin(), byatoms.end(), [&](int32_t a, int32_t b) {
    return earliest[static_cast<size_t>(a)] < earliest[static_cast<size_t>(b)];
  });

  auto atomof = [&](int32_t p) -> const KeepAtom& { return file.atoms[static_cast<size_t>(atoms[static_cast<size_t>(p) - 1])]; };
  auto unitof = [&](int32_t p) { return split.unitofatom[static_cast<size_t>(atoms[static_cast<size_t>(p) - 1])]; };
  std::map<int32_t, std::vector<int32_t>> followers;  // by parent unit
  std::vector<bool> follows(units, false);
  for (size_t u = 0; u < units; ++u) {
    if (members[u].size() != 1 || !atomof(members[u][0]).hydrogen) continue;
    const int32_t h = members[u][0];
    std::vector<int32_t> parents;
    for (const int32_t b : bonds[static_cast<size_t>(h)]) {
      if (!atomof(b).hydrogen && atomof(b).residue == atomof(h).residue) parents.push_back(b);
    }
    if (parents.size() != 1 || unitof(parents[0]) == static_cast<int32_t>(u)) continue;
    followers[unitof(parents[0])].push_back(static_cast<int32_t>(u));
    follows[u] = true;
    ++derived.followers;
  }
  std::vector<int32_t> withhydrogens;
  for (const int32_t u : byatoms) {
    if (follows[static_cast<size_t>(u)]) continue;
    withhydrogens.push_back(u);
    for (const int32_t h : followers[u]) withhydrogens.push_back(h);
  }

  auto residueof = [&](int32_t u) { return atomof(members[static_cast<size_t>(u)][0]).residue; };
  std::vector<bool> placed(units, false);
  for (const int32_t u : withhydrogens) {
    if (placed[static_cast<size_t>(u)]) continue;
    for (const int32_t v : withhydrogens) {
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

std::vector<std::vector<int32_t>> fragmentsizes(const SortSummary& summary) {
  std::vector<std::vector<int32_t>> sizes;
  for (const FragmentReport& f : summary.fragments) sizes.push_back({f.size, f.resorted ? 1 : 0, f.start});
  sizes.push_back({summary.leftover});
  return sizes;
}

TEST(KeepAgainstReference, GeneratedStructuresTakeTheStraightforwardSortingsOrder) {
  int32_t followers = 0;
  int32_t resorted = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    const std::string text = unitstructure(seed, 3 + static_cast<int32_t>(seed % 9));
    const KeepFile file = readkeep(text);
    const UnitSplit split = findunits(file);
    const Derived derived = derive(file, split);
    const std::string expected = writekeep(file, split, derived.order);
    KeepResult kept;
    {
      const ScriptedConsole console;
      kept = keepsort(text, 0, SortQuestions{});
    }
    ASSERT_EQ(atomnames(kept.text), atomnames(expected)) << "seed " << seed << "\n" << text;
    EXPECT_EQ(kept.text, expected) << "seed " << seed;
    EXPECT_EQ(fragmentsizes(kept.summary), fragmentsizes(derived.summary)) << "seed " << seed;
    followers += derived.followers;
    for (const FragmentReport& f : derived.summary.fragments) resorted += f.resorted ? 1 : 0;
  }
  // The structures must exercise the rules they were made for.
  EXPECT_GT(followers, 20);
  EXPECT_GT(resorted, 5);
}

}  // namespace
