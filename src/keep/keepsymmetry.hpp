// The symmetry that a keep-mode file's head gives: its SYMM lines and its LATT line.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <gemmi/symmetry.hpp>

#include "keep/keepfile.hpp"
#include "symmetry/symmetrybonds.hpp"

// The space group of the SYMM and LATT lines in front of the atom list (the last LATT line
// counts; none means LATT 1). InputError naming the line that cannot be read, or whose
// operator is no symmetry of the file's cell.
gemmi::GroupOps keepsymmetry(const KeepFile& file);

// The bond search's arrays for the atoms `sorted` (indices into file.atoms), at 0, 1, ...:
// coordinates as read, radii as keep mode's bond test takes them, PART and hydrogen.
struct KeepSymmetryAtoms {
  std::vector<float> x, y, z, radius;
  std::vector<int32_t> part;
  std::vector<uint8_t> hydrogen;
  SymmetryAtoms view() const { return {x, y, z, radius, part, hydrogen}; }
};
KeepSymmetryAtoms keepsymmetryatoms(const KeepFile& file, std::span<const int32_t> sorted);
