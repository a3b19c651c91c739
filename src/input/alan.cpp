// The card number scanner: blank- or comma-separated decimals, optional leading minus,
// at most one decimal point, no exponents; single precision throughout.
#include "input/alan.hpp"

#include <algorithm>
#include <cstddef>

namespace {

// One number field as it is being read.
struct Field {
  float magnitude = 0.0f;
  float sign = 1.0f;
  int32_t points = 0;
  int32_t decimals = 0;
  int32_t taken = 0;

  bool open() const { return taken > 0; }

  float value() const {
    float power = 1.0f;
    for (int32_t k = 0; k < decimals; ++k) power *= 10.0f;
    const float signedmagnitude = sign * magnitude;
    return signedmagnitude / power;
  }
};

}  // namespace

void alan(ScanValues& values, int32_t& count, int32_t first, int32_t last, std::string_view text) {
  count = 0;
  values.fill(0.0f);
  Field field;
  // Positions outside the text cannot hold a number; stopping there is the same as at last.
  const int32_t stop = std::min<int64_t>(last, static_cast<int64_t>(text.size()));

  // Stores the open field; false when it was the eleventh and the scan has to end.
  const auto complete = [&]() {
    ++count;
    if (count > static_cast<int32_t>(values.size())) return false;
    values[static_cast<size_t>(count - 1)] = field.value();
    field = Field{};
    return true;
  };

  for (int32_t position = std::max(first, 1); position <= stop; ++position) {
    const char c = text[static_cast<size_t>(position - 1)];
    const bool digit = c >= '0' && c <= '9';
    if (c == ',') {
      if (!complete()) return;
    } else if (c == ' ' && !field.open()) {
      continue;
    } else if (c == ' ') {
      if (!complete()) return;
    } else if (digit) {
      if (field.points == 1) ++field.decimals;
      field.magnitude = field.magnitude * 10.0f + static_cast<float>(c - '0');
      ++field.taken;
    } else if (c == '.') {
      ++field.points;
      if (field.points > 1) return;
      ++field.taken;
    } else if (field.open()) {
      // The character only ends the field; a minus here does not start the next one.
      if (!complete()) return;
    } else if (c == '-') {
      field.sign = -1.0f;
      ++field.taken;
    }
  }
}
