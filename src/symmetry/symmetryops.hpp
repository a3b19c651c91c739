// The symmetry of a structure as gemmi's operators: the SYMM texts and the LATT number.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <gemmi/symmetry.hpp>

#include "model/cellgeometry.hpp"

// One SYMM line: the line it stands on (from 1, for messages) and its text after the keyword.
struct SymmText {
  int32_t line = 0;
  std::string_view text;
};

// LATT n: |n| = 1..7 gives the centring P, I, R (obverse), F, A, B, C; n > 0 adds the centre of
// symmetry at the origin. Without a LATT line the refinement program takes 1.
struct Lattice {
  int32_t n = 1;
  int32_t line = 0;  // 0 when no line gave it
};

// The operator a SYMM text names, as "-X, 1/2+Y, 0.50000-Z" or "-z+ 0.50000,x,y": any spacing
// and case, fractions or decimals. InputError naming `line` when it is no symmetry operation.
gemmi::Op symmop(std::string_view text, int32_t line);

// Whether the operator keeps the cell's lengths and angles (its metric, to a thousandth): an
// operator that does not is no symmetry of this lattice. True without a cell or with one that
// gives no numbers, where no images are searched.
bool fitscell(const gemmi::Op& op, const CellValues& cell);

// The space group: the identity and the SYMM operators, with their inverses through the origin
// when the lattice is centrosymmetric, times the centring, completed into a group.
gemmi::GroupOps groupops(std::span<const SymmText> symm, Lattice lattice);

// Every distinct operation of the group with its translation in [0, 1), the identity first.
std::vector<gemmi::Op> alloperations(const gemmi::GroupOps& group);
