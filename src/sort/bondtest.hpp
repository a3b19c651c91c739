// The bond test: two atoms are bonded when their squared distance is below 4.0 (2.0 Å).
#pragma once

inline constexpr float kBondLimit = 4.0f;

// The three squares added in this order, each step rounded to single precision.
inline float squareddistance(float x1, float y1, float z1, float x2, float y2, float z2) {
  const float dx = x1 - x2;
  const float dy = y1 - y2;
  const float dz = z1 - z2;
  return dx * dx + dy * dy + dz * dz;
}
