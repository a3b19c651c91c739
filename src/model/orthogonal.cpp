// The cell matrix is rebuilt from the six cell fields on every call, so a back conversion
// never depends on what an earlier call left in amat. The inverse stays in float, each result
// stored before it is used again.
#include "model/orthogonal.hpp"

#include <array>

#include "model/blocks.hpp"
#include "model/cellgeometry.hpp"

namespace {

using Matrix = CellMatrix;

// For row or column k (from 1), the other two indices in increasing order.
constexpr std::array<int32_t, 3> ia{2, 1, 1};
constexpr std::array<int32_t, 3> ib{3, 3, 2};

// Element (i, j) counted from 1.
float& element(Matrix& a, int32_t i, int32_t j) { return a[i - 1][j - 1]; }

Matrix cellmatrix() {
  const CellGeometry g = cellgeometry({clc.cella, clc.cellb, clc.cellc, clc.alpha, clc.beta, clc.gamma});
  clc.cosalphastar = g.cosalphastar;
  clc.cosbetastar = g.cosbetastar;
  clc.cosgammastar = g.cosgammastar;
  clc.astar = g.astar;
  clc.bstar = g.bstar;
  clc.cstar = g.cstar;
  return g.amat;
}

// The general cofactor inverse, used although the cell matrix is upper triangular.
Matrix inverse(Matrix a) {
  Matrix cofactor{};
  for (int32_t i = 1; i <= 3; ++i) {
    for (int32_t j = 1; j <= 3; ++j) {
      const int32_t ai = ia[i - 1], bi = ib[i - 1], aj = ia[j - 1], bj = ib[j - 1];
      const float sign = (i + j) % 2 == 0 ? 1.0f : -1.0f;
      element(cofactor, i, j) = sign * (element(a, ai, aj) * element(a, bi, bj) -
                                        element(a, ai, bj) * element(a, bi, aj));
    }
  }
  const float d = element(a, 1, 1) * element(cofactor, 1, 1) +
                  element(a, 2, 1) * element(cofactor, 2, 1) +
                  element(a, 3, 1) * element(cofactor, 3, 1);
  const float r = 1.0f / d;
  Matrix result{};
  for (int32_t i = 1; i <= 3; ++i) {
    for (int32_t j = 1; j <= 3; ++j) element(result, i, j) = element(cofactor, j, i) * r;
  }
  return result;
}

void convertcoordinates(const Matrix& a) {
  for (int32_t p = 1; p <= par.natom; ++p) {
    const auto [x, y, z] = transformpoint(a, par.x[p], par.y[p], par.z[p]);
    par.x[p] = x;
    par.y[p] = y;
    par.z[p] = z;
  }
}

}  // namespace

void orthogonal(int32_t mode) {
  if (!cellread({clc.cella, clc.cellb, clc.cellc, clc.alpha, clc.beta, clc.gamma})) return;

  mx.amat = cellmatrix();
  // Modes 1 and -1 keep the fractional-to-Cartesian matrix; every other mode inverts it.
  if (mode != 1 && mode != -1) mx.amat = inverse(mx.amat);
  if (mode < 0) return;
  convertcoordinates(mx.amat);
}
