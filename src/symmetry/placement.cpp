// Rotation entries are multiples of 24 (-24, 0, 24 for the operators read), so the divisions
// by 24 below are exact.
#include "symmetry/placement.hpp"

#include <array>

namespace {

constexpr int64_t kDen = gemmi::Op::DEN;

// A diagonal rotation of ones, each either sign: it only signs coordinates.
bool signsonly(const gemmi::Op::Rot& r) {
  const auto unit = [](int entry) { return entry == gemmi::Op::DEN || entry == -gemmi::Op::DEN; };
  return r[0][1] == 0 && r[0][2] == 0 && r[1][0] == 0 && r[1][2] == 0 && r[2][0] == 0 && r[2][1] == 0 && unit(r[0][0]) &&
         unit(r[1][1]) && unit(r[2][2]);
}

}  // namespace

Placement Placement::of(const gemmi::Op& op) {
  Placement p;
  p.rot = op.rot;
  p.tran = {op.tran[0], op.tran[1], op.tran[2]};
  return p;
}

// outer's rotation taken out of its units first: each product is then exact as it stands. A
// diagonal rotation of ones (the identity, the inversion, an axis or mirror along the axes:
// most operations met) only signs inner's rows.
Placement compose(const Placement& outer, const Placement& inner) {
  const auto& o = outer.rot;
  Placement r;
  if (signsonly(o)) {
    for (size_t i = 0; i < 3; ++i) {
      const bool flip = o[i][i] < 0;
      for (size_t j = 0; j < 3; ++j) r.rot[i][j] = flip ? -inner.rot[i][j] : inner.rot[i][j];
      r.tran[i] = outer.tran[i] + (flip ? -inner.tran[i] : inner.tran[i]);
    }
    return r;
  }
  std::array<std::array<int64_t, 3>, 3> turn{};
  for (size_t i = 0; i < 3; ++i) {
    for (size_t j = 0; j < 3; ++j) turn[i][j] = o[i][j] / kDen;
  }
  for (size_t i = 0; i < 3; ++i) {
    for (size_t j = 0; j < 3; ++j) {
      r.rot[i][j] = static_cast<int>(turn[i][0] * inner.rot[0][j] + turn[i][1] * inner.rot[1][j] + turn[i][2] * inner.rot[2][j]);
    }
    r.tran[i] = outer.tran[i] + turn[i][0] * inner.tran[0] + turn[i][1] * inner.tran[1] + turn[i][2] * inner.tran[2];
  }
  return r;
}

Placement inverse(const Placement& placement) {
  const gemmi::Op rotation = gemmi::Op{placement.rot, {0, 0, 0}}.inverse();
  Placement r;
  r.rot = rotation.rot;
  for (size_t i = 0; i < 3; ++i) {
    r.tran[i] = -(r.rot[i][0] * placement.tran[0] + r.rot[i][1] * placement.tran[1] +
                  r.rot[i][2] * placement.tran[2]) / kDen;
  }
  return r;
}

namespace {

// A translation of t/24 in float, as the division gives it: worked out once for the whole
// cells near the origin, where nearly every translation falls, as images are formed by the
// hundred thousand.
constexpr int64_t kTabledCells = 64;
constexpr std::array<float, 2 * kTabledCells * kDen + 1> kTranslations = [] {
  std::array<float, 2 * kTabledCells * kDen + 1> table{};
  for (size_t i = 0; i < table.size(); ++i) {
    table[i] = static_cast<float>(static_cast<double>(static_cast<int64_t>(i) - kTabledCells * kDen) / kDen);
  }
  return table;
}();

float translation(int64_t t) {
  if (t >= -kTabledCells * kDen && t <= kTabledCells * kDen) return kTranslations[static_cast<size_t>(t + kTabledCells * kDen)];
  return static_cast<float>(static_cast<double>(t) / kDen);
}

}  // namespace

Point imagefractional(const Placement& placement, const Point& fractional) {
  if (placement.identity()) return fractional;
  Point image{};
  const auto& r = placement.rot;
  if (signsonly(r)) {
    // The same sums as below, with the one term of each row.
    for (size_t i = 0; i < 3; ++i) {
      float value = 0.0f;
      value += (r[i][i] > 0 ? 1.0f : -1.0f) * fractional[i];
      if (placement.tran[i] != 0) value += translation(placement.tran[i]);
      image[i] = value;
    }
    return image;
  }
  for (size_t i = 0; i < 3; ++i) {
    float value = 0.0f;
    for (size_t j = 0; j < 3; ++j) {
      const int entry = placement.rot[i][j];
      if (entry != 0) value += static_cast<float>(entry / gemmi::Op::DEN) * fractional[j];
    }
    if (placement.tran[i] != 0) value += translation(placement.tran[i]);
    image[i] = value;
  }
  return image;
}
