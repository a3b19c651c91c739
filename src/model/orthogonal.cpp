// The cell matrix is rebuilt from the six cell fields on every call, so a back conversion
// never depends on what an earlier call left in amat. Cosines and square roots are taken in
// double; everything else stays in float, each result stored before it is used again.
#include "model/orthogonal.hpp"

#include <array>
#include <cmath>

#include "model/blocks.hpp"

namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

constexpr float kDegreesToRadians = 0.017453292f;
// Cells whose lengths add up to no more than this were never read from a CELL line.
constexpr float kNoCellSum = 3.0f;

// For row or column k (from 1), the other two indices in increasing order.
constexpr std::array<int32_t, 3> ia{2, 1, 1};
constexpr std::array<int32_t, 3> ib{3, 3, 2};

// The product of two floats is exact in double, so only the cosine itself rounds.
float cosine(float degrees) {
  return static_cast<float>(std::cos(static_cast<double>(degrees) * kDegreesToRadians));
}

float sine(float cosinevalue) {
  const double c = cosinevalue;
  return static_cast<float>(std::sqrt(1.0 - c * c));
}

// Element (i, j) counted from 1.
float& element(Matrix& a, int32_t i, int32_t j) { return a[i - 1][j - 1]; }

Matrix cellmatrix() {
  const float ca = cosine(clc.alpha);
  const float cb = cosine(clc.beta);
  const float cg = cosine(clc.gamma);
  const float sa = sine(ca);
  const float sb = sine(cb);
  const float sg = sine(cg);

  clc.cosalphastar = (cb * cg - ca) / (sb * sg);
  clc.cosbetastar = (cg * ca - cb) / (sg * sa);
  clc.cosgammastar = (ca * cb - cg) / (sa * sb);
  const float sastar = sine(clc.cosalphastar);
  const float sbstar = sine(clc.cosbetastar);
  const float sgstar = sine(clc.cosgammastar);

  clc.astar = 1.0f / (clc.cella * sb * sgstar);
  clc.bstar = 1.0f / (clc.cellb * sg * sastar);
  clc.cstar = 1.0f / (clc.cellc * sa * sbstar);

  return Matrix{{{clc.cella, clc.cellb * cg, clc.cellc * cb},
                 {0.0f, clc.cellb * sg, -(clc.cellc * clc.cosalphastar * sb)},
                 {0.0f, 0.0f, clc.cellc * sastar * sb}}};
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
    const float u = par.x[p], v = par.y[p], w = par.z[p];
    par.x[p] = a[0][0] * u + a[0][1] * v + a[0][2] * w;
    par.y[p] = a[1][0] * u + a[1][1] * v + a[1][2] * w;
    par.z[p] = a[2][0] * u + a[2][1] * v + a[2][2] * w;
  }
}

}  // namespace

void orthogonal(int32_t mode) {
  const float lengthsum = clc.cella + clc.cellb + clc.cellc;
  if (lengthsum <= kNoCellSum) return;

  mx.amat = cellmatrix();
  // Modes 1 and -1 keep the fractional-to-Cartesian matrix; every other mode inverts it.
  if (mode != 1 && mode != -1) mx.amat = inverse(mx.amat);
  if (mode < 0) return;
  convertcoordinates(mx.amat);
}
