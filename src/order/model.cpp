// The order of parts.
#include "order/model.hpp"

#include <cstdlib>

bool partbefore(int32_t a, int32_t b) {
  if (std::abs(a) != std::abs(b)) return std::abs(a) < std::abs(b);
  return a > b;
}
