// The view of a fragment along the direction in which it is thinnest, and points flattened
// into that view.
#pragma once

#include <gemmi/math.hpp>

#include <array>
#include <span>

using Position = std::array<float, 3>;

// A right-handed frame: `across` (screen right) × `up` (screen up) = `towards` (the viewer).
struct View {
  gemmi::Vec3 centre{0, 0, 0};
  gemmi::Vec3 across{1, 0, 0};
  gemmi::Vec3 up{0, 1, 0};
  gemmi::Vec3 towards{0, 0, 1};
};

// Looks along the normal of the least-squares plane of `points` (the eigenvector of the
// smallest eigenvalue of their covariance), with their longest extent across; turned in the
// plane so that `left` lies left of the centre. Points that are no finite numbers are left out.
View thinnestview(std::span<const Position> points, const Position& left);

// The view turned by `down` degrees about its across axis (its top towards the viewer) and then
// by `aside` degrees about its up axis (its right side towards the viewer): still a view, not a
// mirror image.
View tilted(const View& view, double down, double aside);

struct Flat {
  float x = 0, y = 0;  // Å across and up from the centre
  float depth = 0;     // Å towards the viewer
};

// 0 for every value that is no finite number; at most 1e4 Å from the centre.
Flat flatten(const View& view, const Position& position);
