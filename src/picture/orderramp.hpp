// The colour ramp that shows where an atom stands in the written order, first to last.
#pragma once

#include <string>

// "#rrggbb" for the place `t` from 0 (first) to 1 (last); outside values are clamped.
std::string rampcolour(float t);
