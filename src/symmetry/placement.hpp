// Where a copy of an atom stands: a symmetry operation with its lattice translation, as exact
// integers that compose without rounding, and the copy's coordinates it gives in float.
#pragma once

#include <array>
#include <cstdint>

#include <gemmi/symmetry.hpp>

#include "model/cellgeometry.hpp"

// x -> rot x + tran, both in units of 1/24 as gemmi's operators. The translation is wide, so
// that a walk along a long chain can add up its lattice translations.
struct Placement {
  static constexpr gemmi::Op::Rot kUnit{{{gemmi::Op::DEN, 0, 0}, {0, gemmi::Op::DEN, 0}, {0, 0, gemmi::Op::DEN}}};
  gemmi::Op::Rot rot = kUnit;
  std::array<int64_t, 3> tran{0, 0, 0};

  static Placement of(const gemmi::Op& op);
  bool identity() const { return puretranslation() && (tran[0] | tran[1] | tran[2]) == 0; }
  bool puretranslation() const { return rot == kUnit; }
  friend bool operator==(const Placement&, const Placement&) = default;
};

// outer after inner: x -> outer(inner(x)).
Placement compose(const Placement& outer, const Placement& inner);
Placement inverse(const Placement& placement);

using Point = std::array<float, 3>;

// The copy's fractional coordinates in float, formed in one fixed way wherever an image is
// needed: each row's non-zero rotation terms added in order, then the translation. The
// identity gives the coordinates unchanged, bit for bit.
Point imagefractional(const Placement& placement, const Point& fractional);

// The copy's Cartesian coordinates, formed as the table's conversion forms them.
inline Point imagecartesian(const CellMatrix& amat, const Placement& placement, const Point& fractional) {
  const Point image = imagefractional(placement, fractional);
  return transformpoint(amat, image[0], image[1], image[2]);
}
