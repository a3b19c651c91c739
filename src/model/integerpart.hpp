// Real-to-integer conversion that is defined for every float the input can produce.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// The integer part, truncated toward zero. A value that is not a number, or whose
// integer part does not fit in 32 bits, gives the most negative integer.
inline int32_t integerpart(float value) {
  constexpr int32_t kNoValue = std::numeric_limits<int32_t>::min();
  if (std::isnan(value)) return kNoValue;
  const float truncated = std::trunc(value);
  if (truncated < -2147483648.0f || truncated >= 2147483648.0f) return kNoValue;
  return static_cast<int32_t>(truncated);
}
