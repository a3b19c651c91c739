// The quaternion form of the least-squares superposition, built with gemmi's QCP pieces (the
// centres and the inner products of the centred sets). The largest eigenvalue of the 4×4
// quaternion matrix is found by Jacobi rotations instead of QCP's Newton search: a symmetric
// molecule fitted onto a mirrored matching of itself, atoms on a line or in one place give a
// repeated eigenvalue, where the Newton search returns NaN or stops unconverged (and writes to
// stderr), while Jacobi rotations give one of the equally good rotations.
#include "match/superposition.hpp"

#include <array>
#include <cmath>
#include <limits>

#include <gemmi/qcp.hpp>

namespace {

using Matrix4 = std::array<std::array<double, 4>, 4>;

// Sweeps of Jacobi rotations: each squares the off-diagonal error, so a handful suffice;
// the cap keeps a matrix of non-numbers from looping.
constexpr int32_t kSweeps = 32;

// The plane rotation (c, s) applied to columns p and q of `m`.
void turncolumns(Matrix4& m, size_t p, size_t q, double c, double s) {
  for (size_t k = 0; k < 4; ++k) {
    const double mp = m[k][p], mq = m[k][q];
    m[k][p] = c * mp - s * mq;
    m[k][q] = s * mp + c * mq;
  }
}

void turnrows(Matrix4& m, size_t p, size_t q, double c, double s) {
  for (size_t k = 0; k < 4; ++k) {
    const double mp = m[p][k], mq = m[q][k];
    m[p][k] = c * mp - s * mq;
    m[q][k] = s * mp + c * mq;
  }
}

// The eigenvector of the largest eigenvalue of symmetric `a`, and that eigenvalue.
std::pair<std::array<double, 4>, double> largesteigen(Matrix4 a) {
  Matrix4 vectors{};
  for (size_t i = 0; i < 4; ++i) vectors[i][i] = 1;
  for (int32_t sweep = 0; sweep < kSweeps; ++sweep) {
    double off = 0, diagonal = 0;
    for (size_t p = 0; p < 4; ++p) {
      diagonal += a[p][p] * a[p][p];
      for (size_t q = p + 1; q < 4; ++q) off += a[p][q] * a[p][q];
    }
    if (!(off > 1e-30 * diagonal)) break;
    for (size_t p = 0; p < 4; ++p) {
      for (size_t q = p + 1; q < 4; ++q) {
        if (a[p][q] == 0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const double t = (theta < 0 ? -1.0 : 1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        turncolumns(a, p, q, c, s);
        turnrows(a, p, q, c, s);
        turncolumns(vectors, p, q, c, s);
      }
    }
  }
  size_t top = 0;
  for (size_t i = 1; i < 4; ++i) {
    if (a[i][i] > a[top][top]) top = i;
  }
  return {{vectors[0][top], vectors[1][top], vectors[2][top], vectors[3][top]}, a[top][top]};
}

// Horn's matrix of S = Σ moving·targetᵀ: its top eigenvector is the best rotation's quaternion.
Matrix4 quaternionmatrix(const gemmi::Mat33& s) {
  const double xx = s[0][0], xy = s[0][1], xz = s[0][2], yx = s[1][0], yy = s[1][1], yz = s[1][2];
  const double zx = s[2][0], zy = s[2][1], zz = s[2][2];
  return {{{xx + yy + zz, yz - zy, zx - xz, xy - yx},
           {yz - zy, xx - yy - zz, xy + yx, zx + xz},
           {zx - xz, xy + yx, -xx + yy - zz, yz + zy},
           {xy - yx, zx + xz, yz + zy, -xx - yy + zz}}};
}

gemmi::Mat33 rotationof(const std::array<double, 4>& q) {
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  return {w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y),
          2 * (y * x + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x),
          2 * (z * x - w * y), 2 * (z * y + w * x), w * w - x * x - y * y + z * z};
}

}  // namespace

Superposition superpose(std::span<const gemmi::Position> moving, std::span<const gemmi::Position> target) {
  Superposition fit;
  const size_t count = moving.size();
  if (count == 0 || target.size() != count) return fit;
  const gemmi::Position from = gemmi::qcp_calculate_center(moving.data(), count, nullptr);
  const gemmi::Position to = gemmi::qcp_calculate_center(target.data(), count, nullptr);
  gemmi::Mat33 inner(0);
  // Half the two sets' spreads about their centres.
  const double spreads = gemmi::qcp_inner_product(inner, moving.data(), from, target.data(), to, count, nullptr);
  if (!std::isfinite(spreads) || !std::isfinite(inner[0][0] + inner[0][1] + inner[0][2] + inner[1][0] + inner[1][1] +
                                                inner[1][2] + inner[2][0] + inner[2][1] + inner[2][2])) {
    fit.rmsd = std::numeric_limits<double>::infinity();
    return fit;
  }
  const auto [quaternion, overlap] = largesteigen(quaternionmatrix(inner));
  fit.transform.mat = rotationof(quaternion);
  fit.transform.vec = to - gemmi::Position(fit.transform.mat.multiply(from));
  fit.rmsd = std::sqrt(std::max(0.0, 2 * (spreads - overlap)) / static_cast<double>(count));
  return fit;
}
