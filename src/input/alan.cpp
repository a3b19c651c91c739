// The card number scanner: blank- or comma-separated decimals, optional leading minus,
// at most one decimal point, no exponents; single precision throughout.
#include "input/alan.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

namespace {

// Below this every step "times ten, plus the digit" is exact in single precision, so whole
// numbers can stand in for the rounded float steps until the digits grow past it.
constexpr uint32_t kExactLimit = 1u << 24;

// The powers of ten as repeated single-precision multiplication builds them; the next one
// would be infinite.
constexpr std::array<float, 39> kPowers = [] {
  std::array<float, 39> powers{1.0f};
  for (size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10.0f;
  return powers;
}();

// One number field as it is being read.
struct Field {
  uint32_t whole = 0;       // the digits so far, while they are below kExactLimit
  float magnitude = 0.0f;   // the digits so far, once they are not
  bool large = false;
  float sign = 1.0f;
  int32_t points = 0;
  int32_t decimals = 0;
  int32_t taken = 0;

  bool open() const { return taken > 0; }

  void adddigit(uint32_t digit) {
    decimals += points;  // points is 0 or 1 here: a second point ends the scan
    ++taken;
    if (!large && whole * 10 + digit < kExactLimit) {
      whole = whole * 10 + digit;
      return;
    }
    if (!large) magnitude = static_cast<float>(whole);
    large = true;
    magnitude = magnitude * 10.0f + static_cast<float>(digit);
  }

  float value() const {
    const float power = decimals < static_cast<int32_t>(kPowers.size())
                            ? kPowers[static_cast<size_t>(decimals)]
                            : std::numeric_limits<float>::infinity();
    const float signedmagnitude = sign * (large ? magnitude : static_cast<float>(whole));
    return signedmagnitude / power;
  }
};

// Runs the scan over `text`, handing each completed field's value to `take`, which says whether
// the scan goes on. `blankafter`: the text is read as if one blank followed it.
template <typename Take>
void scan(std::string_view text, bool blankafter, Take take) {
  Field field;
  const auto complete = [&]() {
    if (!take(field.value())) return false;
    field = Field{};
    return true;
  };
  for (const char c : text) {
    const auto digit = static_cast<uint32_t>(static_cast<unsigned char>(c)) - '0';
    if (digit <= 9) {
      field.adddigit(digit);
    } else if (c == ' ') {
      if (field.open() && !complete()) return;
    } else if (c == ',') {
      if (!complete()) return;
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
  if (blankafter && field.open()) complete();
}

}  // namespace

void alan(ScanValues& values, int32_t& count, int32_t first, int32_t last, std::string_view text) {
  count = 0;
  values.fill(0.0f);
  // Positions outside the text cannot hold a number; stopping there is the same as at last.
  int32_t stop = std::min<int64_t>(last, static_cast<int64_t>(text.size()));
  // Blanks behind the last character only end the field before them: the first of them is
  // enough (cards come padded with blanks to their full width).
  if (stop > 0) {
    const size_t lastused = text.find_last_not_of(' ', static_cast<size_t>(stop - 1));
    const int32_t afterlast = lastused == std::string_view::npos ? 0 : static_cast<int32_t>(lastused) + 2;
    stop = std::min(stop, afterlast);
  }
  const int32_t from = std::max(first, 1);
  if (stop < from) return;
  // Stores a completed field; false when it was the eleventh and the scan has to end.
  scan(text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(stop - from + 1)), false, [&](float value) {
    ++count;
    if (count > static_cast<int32_t>(values.size())) return false;
    values[static_cast<size_t>(count - 1)] = value;
    return true;
  });
}

float alanfield(std::string_view field) {
  float first = 0.0f;
  scan(field, true, [&](float value) {
    first = value;
    return false;
  });
  return first;
}
