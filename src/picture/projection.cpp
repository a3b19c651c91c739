// gemmi finds the eigenvalues; where two are equal its eigenvectors are not unique, so the
// frame is built from the better separated one and completed by cross products.
#include "picture/projection.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Below this a direction is taken as no direction at all.
constexpr double kTiny = 1e-9;

bool isfinite(const Position& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

gemmi::Vec3 vec(const Position& p) { return {p[0], p[1], p[2]}; }

// Any unit vector perpendicular to the unit vector `v`.
gemmi::Vec3 perpendicular(const gemmi::Vec3& v) {
  const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
  const gemmi::Vec3 axis = ax <= ay && ax <= az ? gemmi::Vec3(1, 0, 0)
                           : ay <= az           ? gemmi::Vec3(0, 1, 0)
                                                : gemmi::Vec3(0, 0, 1);
  return v.cross(axis).normalized();
}

// `v` without its part along the unit vector `fixed`, as a unit vector.
gemmi::Vec3 orthogonalto(const gemmi::Vec3& v, const gemmi::Vec3& fixed) {
  const gemmi::Vec3 rest = v - fixed * v.dot(fixed);
  return rest.length() < kTiny ? perpendicular(fixed) : rest.normalized();
}

// The sign that makes the largest component positive, so the same points give the same view.
gemmi::Vec3 signfixed(const gemmi::Vec3& v) {
  const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
  const double largest = ax >= ay && ax >= az ? v.x : ay >= az ? v.y : v.z;
  return largest < 0 ? v * -1.0 : v;
}

struct Spread {
  gemmi::Vec3 centre{0, 0, 0};
  gemmi::SMat33<double> covariance{0, 0, 0, 0, 0, 0};
};

Spread spreadof(std::span<const Position> points) {
  Spread spread;
  double count = 0;
  for (const Position& p : points) {
    if (!isfinite(p)) continue;
    spread.centre += vec(p);
    count += 1;
  }
  if (count == 0) return spread;
  spread.centre /= count;
  auto& c = spread.covariance;
  for (const Position& p : points) {
    if (!isfinite(p)) continue;
    const gemmi::Vec3 d = vec(p) - spread.centre;
    c.u11 += d.x * d.x, c.u22 += d.y * d.y, c.u33 += d.z * d.z;
    c.u12 += d.x * d.y, c.u13 += d.x * d.z, c.u23 += d.y * d.z;
  }
  c = {c.u11 / count, c.u22 / count, c.u33 / count, c.u12 / count, c.u13 / count, c.u23 / count};
  return spread;
}

// across and towards from the eigenvalues, largest first.
void orient(View& view, const gemmi::SMat33<double>& covariance, std::array<double, 3> values) {
  std::sort(values.begin(), values.end(), std::greater<>());
  if (values[0] - values[2] < kTiny) return;  // no direction stands out: keep the axes
  if (values[0] - values[1] >= values[1] - values[2]) {
    view.across = covariance.calculate_eigenvector(values[0]).normalized();
    view.towards = signfixed(orthogonalto(covariance.calculate_eigenvector(values[2]), view.across));
  } else {
    view.towards = signfixed(covariance.calculate_eigenvector(values[2]).normalized());
    view.across = orthogonalto(covariance.calculate_eigenvector(values[0]), view.towards);
  }
  view.up = view.towards.cross(view.across);
}

// Å from the centre: no fragment reaches farther, and a drawing of that size still renders.
constexpr double kFarthest = 1e4;

float finitefloat(double value) {
  return std::isfinite(value) ? static_cast<float>(std::clamp(value, -kFarthest, kFarthest)) : 0.0f;
}

}  // namespace

View thinnestview(std::span<const Position> points, const Position& left) {
  const Spread spread = spreadof(points);
  View view;
  view.centre = spread.centre;
  orient(view, spread.covariance, spread.covariance.calculate_eigenvalues());
  if (isfinite(left) && (vec(left) - view.centre).dot(view.across) > 0) {
    view.across = view.across * -1.0;
    view.up = view.up * -1.0;
  }
  return view;
}

Flat flatten(const View& view, const Position& position) {
  if (!isfinite(position)) return {};
  const gemmi::Vec3 d = vec(position) - view.centre;
  return {finitefloat(d.dot(view.across)), finitefloat(d.dot(view.up)), finitefloat(d.dot(view.towards))};
}

View tilted(const View& view, double down, double aside) {
  constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
  View turned = view;
  const double c1 = std::cos(down * kRadiansPerDegree), s1 = std::sin(down * kRadiansPerDegree);
  turned.up = view.up * c1 - view.towards * s1;
  turned.towards = view.towards * c1 + view.up * s1;
  const double c2 = std::cos(aside * kRadiansPerDegree), s2 = std::sin(aside * kRadiansPerDegree);
  const gemmi::Vec3 across = turned.across, towards = turned.towards;
  turned.across = across * c2 - towards * s2;
  turned.towards = towards * c2 + across * s2;
  return turned;
}
