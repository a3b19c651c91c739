// Rotation entries are multiples of 24 (-24, 0, 24 for the operators read), so the divisions
// by 24 below are exact.
#include "symmetry/placement.hpp"

namespace {

constexpr int64_t kDen = gemmi::Op::DEN;

}  // namespace

Placement Placement::of(const gemmi::Op& op) {
  Placement p;
  p.rot = op.rot;
  p.tran = {op.tran[0], op.tran[1], op.tran[2]};
  return p;
}

bool Placement::identity() const { return puretranslation() && tran == std::array<int64_t, 3>{0, 0, 0}; }

Placement compose(const Placement& outer, const Placement& inner) {
  Placement r;
  for (size_t i = 0; i < 3; ++i) {
    int64_t shift = outer.tran[i] * kDen;
    for (size_t j = 0; j < 3; ++j) {
      r.rot[i][j] = (outer.rot[i][0] * inner.rot[0][j] + outer.rot[i][1] * inner.rot[1][j] +
                     outer.rot[i][2] * inner.rot[2][j]) / gemmi::Op::DEN;
      shift += outer.rot[i][j] * inner.tran[j];
    }
    r.tran[i] = shift / kDen;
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

Point imagefractional(const Placement& placement, const Point& fractional) {
  if (placement.identity()) return fractional;
  Point image{};
  for (size_t i = 0; i < 3; ++i) {
    float value = 0.0f;
    for (size_t j = 0; j < 3; ++j) {
      const int entry = placement.rot[i][j];
      if (entry != 0) value += static_cast<float>(entry / gemmi::Op::DEN) * fractional[j];
    }
    if (placement.tran[i] != 0) value += static_cast<float>(static_cast<double>(placement.tran[i]) / kDen);
    image[i] = value;
  }
  return image;
}
