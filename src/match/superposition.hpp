// The best superposition of one set of positions onto another by rotation and translation,
// safe where the points coincide, lie on a line, fit in several ways alike or are not finite.
#pragma once

#include <span>

#include <gemmi/math.hpp>
#include <gemmi/unitcell.hpp>

struct Superposition {
  gemmi::Transform transform;  // takes `moving` onto `target`
  double rmsd = 0;             // Å; infinite when a position is not finite
};

// `moving[i]` pairs with `target[i]`; the two spans are equally long.
Superposition superpose(std::span<const gemmi::Position> moving, std::span<const gemmi::Position> target);
