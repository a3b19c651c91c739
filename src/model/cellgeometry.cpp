// Cosines and square roots are taken in double; everything else stays in float, each result
// stored before it is used again, so that every caller gets the same bits.
#include "model/cellgeometry.hpp"

#include <cmath>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// The product of two floats is exact in double, so only the cosine itself rounds.
float cosine(float degrees) {
  return static_cast<float>(std::cos(static_cast<double>(degrees) * kDegreesToRadians));
}

float sine(float cosinevalue) {
  const double c = cosinevalue;
  return static_cast<float>(std::sqrt(1.0 - c * c));
}

}  // namespace

CellGeometry cellgeometry(const CellValues& cell) {
  const auto& [a, b, c, alpha, beta, gamma] = cell;
  const float ca = cosine(alpha);
  const float cb = cosine(beta);
  const float cg = cosine(gamma);
  const float sa = sine(ca);
  const float sb = sine(cb);
  const float sg = sine(cg);

  CellGeometry g;
  g.cosalphastar = (cb * cg - ca) / (sb * sg);
  g.cosbetastar = (cg * ca - cb) / (sg * sa);
  g.cosgammastar = (ca * cb - cg) / (sa * sb);
  const float sastar = sine(g.cosalphastar);
  const float sbstar = sine(g.cosbetastar);
  const float sgstar = sine(g.cosgammastar);

  g.astar = 1.0f / (a * sb * sgstar);
  g.bstar = 1.0f / (b * sg * sastar);
  g.cstar = 1.0f / (c * sa * sbstar);

  g.amat = CellMatrix{{{a, b * cg, c * cb},
                       {0.0f, b * sg, -(c * g.cosalphastar * sb)},
                       {0.0f, 0.0f, c * sastar * sb}}};
  return g;
}
