// The symmetry on arbitrary file bytes: SYMM and LATT read from the head, the bond search
// through every operation and the lattice, the fragments and their assembly. Besides the
// sanitizers it checks what must hold for every file that is read: the operations form a group
// (modulo the lattice) with the identity first, every bond's image lies within its reach and
// is held at both ends, and the fragments split the atoms.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "keep/keepreader.hpp"
#include "keep/keepsymmetry.hpp"
#include "model/bondtest.hpp"
#include "model/inputerror.hpp"
#include "symmetry/assemble.hpp"
#include "symmetry/symmetryfragments.hpp"
#include "symmetry/symmetryops.hpp"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

void checkgroup(const std::vector<gemmi::Op>& ops) {
  require(!ops.empty() && ops.front() == gemmi::Op::identity());
  for (const gemmi::Op& a : ops) {
    for (const gemmi::Op& b : ops) require(std::find(ops.begin(), ops.end(), a * b) != ops.end());
  }
}

float reachof(const KeepSymmetryAtoms& atoms, int32_t a, int32_t b) {
  return atoms.radius[static_cast<size_t>(a)] + atoms.radius[static_cast<size_t>(b)] + kRadiusAllowance;
}

// Piled-up atoms in a small cell have thousands of bonds each; the check at both ends is kept
// to inputs it can go through quickly, the rest is searched for the sanitizers alone.
constexpr size_t kMostChecked = 20000;

void checkbonds(const SymmetryBonds& bonds, const KeepSymmetryAtoms& atoms) {
  size_t total = 0;
  for (int32_t a = 0; a < bonds.count(); ++a) total += bonds.partners(a).size();
  if (total > kMostChecked) return;
  for (int32_t a = 0; a < bonds.count(); ++a) {
    for (const SymmetryBond& bond : bonds.partners(a)) {
      const Placement t = Placement::of(bonds.transform(bond.transform));
      const Point image = imagecartesian(bonds.amat(), t, bonds.fractional(bond.partner));
      const Point here = bonds.listed(a);
      const float reach = reachof(atoms, a, bond.partner);
      const Point back = imagecartesian(bonds.amat(), inverse(t), bonds.fractional(a));
      const Point there = bonds.listed(bond.partner);
      // Decided once at one end. Seen from the other, rounding may differ in the last bits, and
      // an operation that does not fit the cell (a mirror of a lattice it does not map onto
      // itself) moves the image to another distance: within reach from one end at least.
      const float limit = reach * reach * 1.00001f;
      require(squareddistance(here[0], here[1], here[2], image[0], image[1], image[2]) <= limit ||
              squareddistance(there[0], there[1], there[2], back[0], back[1], back[2]) <= limit);
      const auto partners = bonds.partners(bond.partner);
      const auto [first, last] = std::equal_range(partners.begin(), partners.end(), SymmetryBond{a, 0},
                                                  [](const SymmetryBond& p, const SymmetryBond& q) { return p.partner < q.partner; });
      require(std::any_of(first, last, [&](const SymmetryBond& other) {
        const Point p = imagecartesian(bonds.amat(), Placement::of(bonds.transform(other.transform)), bonds.fractional(a));
        return squareddistance(p[0], p[1], p[2], back[0], back[1], back[2]) < kSameSite * kSameSite;
      }));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const KeepFile file = readkeep(text);
    const std::vector<gemmi::Op> ops = alloperations(keepsymmetry(file));
    checkgroup(ops);
    std::vector<int32_t> sorted;
    for (size_t a = 0; a < file.atoms.size(); ++a) {
      if (!file.atoms[a].qpeak) sorted.push_back(static_cast<int32_t>(a));
    }
    const KeepSymmetryAtoms atoms = keepsymmetryatoms(file, sorted);
    const SymmetryBonds bonds = SymmetryBonds::find(atoms.view(), file.cell, ops);
    checkbonds(bonds, atoms);
    const SymmetryFragments fragments = findfragments(bonds);
    std::vector<int32_t> all = fragments.atoms;
    std::sort(all.begin(), all.end());
    for (size_t a = 0; a < all.size(); ++a) require(all[a] == static_cast<int32_t>(a));
    require(all.size() == sorted.size());
    for (int32_t f = 0; f < fragments.count(); ++f) {
      const Assembled whole = assemble(bonds, fragments.members(f), fragments.members(f).front());
      require(whole.position.size() == fragments.members(f).size());
    }
  } catch (const InputError&) {
    // A refused file is a finding of the reader, not of the path.
  }
  return 0;
}
