// How closely the atoms of a drawing crowd together: to choose a scale at which they part, and
// a view in which none hides another.
#pragma once

#include <span>

#include "picture/labelplace.hpp"

// The median of the distances from each point to its nearest other point; 0 for fewer than
// two points. The points are finite.
float medianspacing(std::span<const Point> points);

// How many pairs of the points lie closer than `distance`. The points are finite.
size_t closepairs(std::span<const Point> points, float distance);
