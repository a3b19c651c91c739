// Cell geometry: the fractional/Cartesian conversion matrix and the conversion in place.
#pragma once

#include <cstdint>

void orthogonal(int32_t mode);
