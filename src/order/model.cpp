// Looking up a bond's length in the model.
#include "order/model.hpp"

float OrderModel::bondlength(int32_t a, int32_t b) const {
  const int32_t bond = bonds.bond(a, b);
  return bond < 0 ? 0.0f : bondlengths[static_cast<size_t>(bond)];
}
