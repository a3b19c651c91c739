// The partners as one array with a start per atom: one allocation for any number of atoms.
// Indices that lie outside the record are passed over rather than trusted.
#include "picture/bonding.hpp"

#include <cmath>
#include <numeric>

namespace {

// Lengths and distances are rounded apart by far less than this.
constexpr float kLinkSlack = 0.01f;

bool inrange(int32_t index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

}  // namespace

// Fragments are indexed first, since the passes over bonds and held units both ask fragmentof().
// Bonds are then read twice, once to count partners and once to place them.
Bonding::Bonding(const SortedStructure& structure)
    : fragmentof_(structure.atoms.size(), -1),
      indexof_(structure.atoms.size(), 0),
      members_(structure.fragments.size()),
      bondsin_(structure.fragments.size()),
      heldin_(structure.fragments.size()) {
  const size_t count = structure.atoms.size();
  for (size_t f = 0; f < structure.fragments.size(); ++f) {
    for (const int32_t atom : structure.fragments[f].atoms) {
      // The first fragment to list an atom keeps it. A repeat, in the same fragment or a later
      // one, is skipped, so members_ holds no atom twice and indexof_ stays unambiguous.
      if (!inrange(atom, count) || fragmentof_[static_cast<size_t>(atom)] >= 0) continue;
      fragmentof_[static_cast<size_t>(atom)] = static_cast<int32_t>(f);
      indexof_[static_cast<size_t>(atom)] = static_cast<int32_t>(members_[f].size());
      members_[f].push_back(atom);
    }
  }
  std::vector<size_t> counts(count, 0);
  for (size_t b = 0; b < structure.bonds.size(); ++b) {
    const StructureBond& bond = structure.bonds[b];
    if (!inrange(bond.a, count) || !inrange(bond.b, count)) continue;
    ++counts[static_cast<size_t>(bond.a)];
    ++counts[static_cast<size_t>(bond.b)];
    const int32_t fragment = fragmentof(bond.a);
    // Two atoms outside all fragments both give -1 and would compare equal, hence the test for a
    // real fragment.
    const bool within = fragment >= 0 && fragment == fragmentof(bond.b);
    if (within) bondsin_[static_cast<size_t>(fragment)].push_back(static_cast<int32_t>(b));
  }
  // Partners of atom a fill start_[a] up to start_[a + 1]: counts 2, 1, 1 give starts 0, 2, 3, 4.
  // The extra last entry closes the last atom's range and is the total.
  start_.assign(count + 1, 0);
  std::partial_sum(counts.begin(), counts.end(), start_.begin() + 1);
  partners_.resize(start_.back());
  // The next free slot of each atom, a copy because start_ must keep the beginnings.
  std::vector<size_t> next(start_.begin(), start_.end() - 1);
  for (const StructureBond& bond : structure.bonds) {
    // Must skip exactly the bonds the counting pass skipped, or the slots would no longer match
    // the counts.
    if (!inrange(bond.a, count) || !inrange(bond.b, count)) continue;
    partners_[next[static_cast<size_t>(bond.a)]++] = bond.b;
    partners_[next[static_cast<size_t>(bond.b)]++] = bond.a;
  }
  for (size_t h = 0; h < structure.held.size(); ++h) {
    for (const int32_t atom : structure.held[h].atoms) {
      const int32_t fragment = inrange(atom, count) ? fragmentof(atom) : -1;
      if (fragment < 0) continue;
      auto& held = heldin_[static_cast<size_t>(fragment)];
      // Units come in rising h, so an earlier entry for this one can only be the last; each unit
      // is listed once per fragment, however many of its atoms lie there.
      if (held.empty() || held.back() != static_cast<int32_t>(h)) held.push_back(static_cast<int32_t>(h));
    }
  }
}

bool islink(const SortedStructure& structure, const StructureBond& bond) {
  const size_t count = structure.atoms.size();
  if (!inrange(bond.a, count) || !inrange(bond.b, count)) return false;
  const auto& a = structure.atoms[static_cast<size_t>(bond.a)].position;
  const auto& b = structure.atoms[static_cast<size_t>(bond.b)].position;
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  // With a length of 1.54, atoms 1.54 apart give false, while atoms 1.20 apart give true, as 1.54
  // exceeds 1.21. A bond shorter than the distance is no link.
  return bond.length > std::sqrt(dx * dx + dy * dy + dz * dz) + kLinkSlack;
}
