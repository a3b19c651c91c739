// The bond tests: two atoms are bonded when their squared distance is below 4.0 (2.0 Å), or,
// under a radius rule, below the square of their radii's sum and 0.5 Å.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

inline constexpr float kBondLimit = 4.0f;
inline constexpr float kRadiusAllowance = 0.5f;

// The three squares added in this order, each step rounded to single precision.
inline float squareddistance(float x1, float y1, float z1, float x2, float y2, float z2) {
  const float dx = x1 - x2;
  const float dy = y1 - y2;
  const float dz = z1 - z2;
  return dx * dx + dy * dy + dz * dz;
}

// The longest bond that radii allow under the radius test: the sum of the largest radii, or the
// magnitude of the smallest ones' sum. Radii that are not numbers make no bond.
inline double longestbond(std::span<const float> radius) {
  float largest = -std::numeric_limits<float>::infinity();
  float smallest = std::numeric_limits<float>::infinity();
  for (const float r : radius) {
    if (r > largest) largest = r;
    if (r < smallest) smallest = r;
  }
  const double allowance = kRadiusAllowance;
  return std::max({0.0, 2.0 * largest + allowance, -(2.0 * smallest + allowance)});
}

// The searches are written once for both tests and compiled for each, so that the classic
// test carries nothing of the other. An atom's data are fetched by its index in the arrays
// the test was made over.
struct ClassicBond {
  struct Atom {};
  Atom atom(size_t /*index*/) const { return {}; }
  bool bonded(float d2, Atom /*a*/, Atom /*b*/) const { return d2 < kBondLimit; }
};

// Without branches, as the candidates are tested in bulk.
struct RadiusBond {
  const float* radius;
  const int32_t* part;
  struct Atom {
    float radius;
    int32_t part;
  };
  Atom atom(size_t index) const { return {radius[index], part[index]}; }
  bool bonded(float d2, Atom a, Atom b) const {
    const float reach = a.radius + b.radius + kRadiusAllowance;
    const bool apart = (a.part != 0) & (b.part != 0) & (a.part != b.part);
    return (d2 < reach * reach) & !apart;
  }
};
