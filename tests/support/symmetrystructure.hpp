// A structure read through keep mode's reader for the symmetry tests: the atoms as the bond
// search takes them, the file's operations, and the table's own bonds to compare with.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gemmi/symmetry.hpp>

#include "keep/keepfile.hpp"
#include "keep/keepsymmetry.hpp"
#include "symmetry/symmetrybonds.hpp"

struct SymmetryStructure {
  std::shared_ptr<const std::string> text;
  KeepFile file;
  std::vector<int32_t> sorted;  // the atoms that are not Q-peaks, indices into file.atoms
  KeepSymmetryAtoms atoms;
  std::vector<gemmi::Op> operations;

  SymmetryBonds bonds() const { return SymmetryBonds::find(atoms.view(), file.cell, operations); }
};

SymmetryStructure symmetrystructure(std::string text);

// Pairs of atoms from 0, the lower first.
using AtomPairs = std::set<std::pair<int32_t, int32_t>>;

// The bonds that today's table search (BondList, keep mode's radius rule) finds among the atoms
// as listed, without those between two hydrogens.
AtomPairs tablebonds(const SymmetryStructure& structure);

// The pairs bonded as listed (the identity transform).
AtomPairs listedbonds(const SymmetryBonds& bonds);
