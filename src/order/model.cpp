// Looking up a bond's length in the model.
#include "order/model.hpp"

#include <algorithm>

float OrderModel::bondlength(int32_t a, int32_t b) const {
  const std::pair key{std::min(a, b), std::max(a, b)};
  const auto at = std::lower_bound(bondlengths.begin(), bondlengths.end(), key,
                                   [](const auto& entry, const auto& wanted) { return entry.first < wanted; });
  return at != bondlengths.end() && at->first == key ? at->second : 0.0f;
}
