// How closely the atoms of a drawing crowd together, to choose a scale at which they part.
#pragma once

#include <span>

#include "picture/labelplace.hpp"

// The median of the distances from each point to its nearest other point; 0 for fewer than
// two points. The points are finite.
float medianspacing(std::span<const Point> points);
