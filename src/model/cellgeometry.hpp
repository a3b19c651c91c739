// The cell's fractional-to-Cartesian matrix and reciprocal constants, from the six cell values
// alone, and the conversion of one point: shared by the table conversion and the symmetry images.
#pragma once

#include <array>

using CellMatrix = std::array<std::array<float, 3>, 3>;  // [i-1][j-1] is element (i, j)

struct CellGeometry {
  CellMatrix amat{};  // fractional to Cartesian
  float astar = 0.0f, bstar = 0.0f, cstar = 0.0f;
  float cosalphastar = 0.0f, cosbetastar = 0.0f, cosgammastar = 0.0f;
};

// a, b, c, alpha, beta, gamma as a CELL line gives them (after the wavelength).
using CellValues = std::array<float, 6>;

// Cells whose lengths add up to no more than this were never read from a CELL line: the
// coordinates then stay as written. A sum that is not a number counts as read.
inline constexpr float kNoCellSum = 3.0f;
inline bool cellread(const CellValues& cell) { return !(cell[0] + cell[1] + cell[2] <= kNoCellSum); }

CellGeometry cellgeometry(const CellValues& cell);

// a times the column (u, v, w), each sum taken in the order written and rounded to float.
inline std::array<float, 3> transformpoint(const CellMatrix& a, float u, float v, float w) {
  return {a[0][0] * u + a[0][1] * v + a[0][2] * w, a[1][0] * u + a[1][1] * v + a[1][2] * w,
          a[2][0] * u + a[2][1] * v + a[2][2] * w};
}
