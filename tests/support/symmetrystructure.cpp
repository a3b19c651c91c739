// The table's bonds come from the same path keep mode takes: the table filled and converted by
// the cell, and the radius rule by the atoms' elements and parts.
#include "support/symmetrystructure.hpp"

#include "keep/bondradii.hpp"
#include "keep/keepreader.hpp"
#include "keep/keeptable.hpp"
#include "model/blocks.hpp"
#include "sort/bondlist.hpp"
#include "symmetry/symmetryops.hpp"

// Reads a structure without its Q-peaks and reduces two bond searches over it to sets of pairs
// that can be compared directly. Both sets number the atoms from 0 by their place in `sorted`, not
// by their index in the file.
SymmetryStructure symmetrystructure(std::string text) {
  SymmetryStructure s;
  s.text = std::make_shared<const std::string>(std::move(text));
  s.file = readkeep(*s.text);
  for (size_t a = 0; a < s.file.atoms.size(); ++a) {
    if (!s.file.atoms[a].qpeak) s.sorted.push_back(static_cast<int32_t>(a));
  }
  s.atoms = keepsymmetryatoms(s.file, s.sorted);
  s.operations = alloperations(keepsymmetry(s.file));
  return s;
}

AtomPairs tablebonds(const SymmetryStructure& structure) {
  // This has to come before the search, which reads the coordinates from the shared par block.
  const std::vector<int32_t> sorted = filltable(structure.file);
  const BondRule rule = bondradii(structure.file, sorted);
  const auto count = static_cast<int32_t>(sorted.size());
  const auto list = BondList::find(par.x, par.y, par.z, count, SIZE_MAX, rule);
  AtomPairs pairs;
  for (int32_t p = 1; p <= count; ++p) {
    for (const int32_t q : list->partners(p)) {
      // Table positions count from 1, so position p is entry p - 1 of structure.atoms.
      const auto a = static_cast<size_t>(p - 1);
      const auto b = static_cast<size_t>(q - 1);
      if (structure.atoms.hydrogen[a] != 0 && structure.atoms.hydrogen[b] != 0) continue;
      // A bond met from both ends is one pair: p = 5, q = 2 and p = 2, q = 5 both give {1, 4}.
      pairs.insert({std::min(p, q) - 1, std::max(p, q) - 1});
    }
  }
  return pairs;
}

AtomPairs listedbonds(const SymmetryBonds& bonds) {
  AtomPairs pairs;
  for (int32_t a = 0; a < bonds.count(); ++a) {
    for (const SymmetryBond& bond : bonds.partners(a)) {
      // Any other transform leads to an image of the partner, not to the partner as listed.
      if (bond.transform == 0) pairs.insert({std::min(a, bond.partner), std::max(a, bond.partner)});
    }
  }
  return pairs;
}
