// Looking up a bond's length in the model; the order of parts.
#include "order/model.hpp"

#include <cstdlib>

float OrderModel::bondlength(int32_t a, int32_t b) const {
  const int32_t bond = bonds.bond(a, b);
  return bond < 0 ? 0.0f : bondlengths[static_cast<size_t>(bond)];
}

bool partbefore(int32_t a, int32_t b) {
  if (std::abs(a) != std::abs(b)) return std::abs(a) < std::abs(b);
  return a > b;
}
