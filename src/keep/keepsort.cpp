// The atom table is filled with the atoms that are not Q-peaks, in input order, so the
// classic passes give their order; the units then follow their atoms.
#include "keep/keepsort.hpp"

#include <algorithm>
#include <memory>
#include <optional>

#include "keep/bondradii.hpp"
#include "keep/keepreader.hpp"
#include "keep/keepstructure.hpp"
#include "keep/keeptable.hpp"
#include "keep/keepwriter.hpp"
#include "keep/unitorder.hpp"
#include "keep/units.hpp"
#include "model/blocks.hpp"
#include "sort/bondlist.hpp"

namespace {

// Beyond this many bonds an atom the atoms are piled up; no hydrogen then has one parent
// worth following, and listing them all would cost too much.
constexpr size_t kMostBondsPerAtom = 8;
constexpr size_t kMostBondsAnyway = 4096;

// By file atom: the position the sort gave it (Q-peaks keep 0).
std::vector<int32_t> ranks(const KeepFile& file, const std::vector<int32_t>& sorted, const SortSummary& summary) {
  std::vector<int32_t> rank(file.atoms.size(), 0);
  for (size_t p = 0; p < summary.order.size(); ++p) {
    rank[static_cast<size_t>(sorted[static_cast<size_t>(summary.order[p] - 1)])] = static_cast<int32_t>(p + 1);
  }
  return rank;
}

// The table's coordinates at the input positions and the rule, kept for the bonds that a
// lone hydrogen asks for; found at the first question, as most files have no such hydrogen.
struct LaterBonds {
  std::vector<float> x, y, z;
  int32_t count = 0;
  BondRule rule;
  bool found = false;
  std::optional<BondList> list;

  const std::optional<BondList>& bonds() {
    if (!found) {
      const size_t most = kMostBondsPerAtom * static_cast<size_t>(count) + kMostBondsAnyway;
      list = BondList::find(x, y, z, count, most, rule);
      found = true;
    }
    return list;
  }
};

// The bonds by the same test, among the atoms at their input positions.
BondedAtoms bondsof(const std::vector<int32_t>& sorted, const BondRule& rule) {
  const auto count = static_cast<int32_t>(sorted.size());
  auto later = std::make_shared<LaterBonds>();
  later->x.assign(par.x.begin(), par.x.begin() + count + 1);
  later->y.assign(par.y.begin(), par.y.begin() + count + 1);
  later->z.assign(par.z.begin(), par.z.begin() + count + 1);
  later->count = count;
  later->rule = rule;
  return [later, &sorted](int32_t atom) {
    std::vector<int32_t> partners;
    const std::optional<BondList>& bonds = later->bonds();
    if (!bonds) return partners;
    const auto position = std::lower_bound(sorted.begin(), sorted.end(), atom) - sorted.begin() + 1;
    for (const int32_t other : bonds->partners(static_cast<int32_t>(position))) {
      partners.push_back(sorted[static_cast<size_t>(other - 1)]);
    }
    return partners;
  };
}

}  // namespace

KeepResult keepsort(std::string_view input, int32_t imode, const SortQuestions& questions, bool describe) {
  const KeepFile file = readkeep(input);
  const UnitSplit split = findunits(file);
  const std::vector<int32_t> sorted = filltable(file);
  const BondRule rule = bondradii(file, sorted);
  const BondedAtoms bonded = bondsof(sorted, rule);
  KeepResult result;
  result.summary = sortfrag(0, imode, questions, rule);
  const std::vector<int32_t> rank = ranks(file, sorted, result.summary);
  const std::vector<int32_t> order = orderunits(file, split, rank, bonded);
  result.text = writekeep(file, split, order);
  if (describe) result.structure = describesorted(file, split, sorted, rule, result.summary, order);
  result.atoms = static_cast<int32_t>(sorted.size());
  result.qpeaks = static_cast<int32_t>(file.atoms.size() - sorted.size());
  result.warnings = split.warnings;
  return result;
}
