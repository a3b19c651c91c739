// Output editing. Reals are rounded from their exact binary value with integer arithmetic,
// so the digits never depend on the C library or the rounding mode.
#include "records/editing.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

namespace io {
namespace {

// Right-justified in the field, or the field full of asterisks when the text does not fit.
void putfield(std::string& record, std::string_view text, int32_t width) {
  const auto w = static_cast<size_t>(width);
  if (text.size() > w) {
    record.append(w, '*');
    return;
  }
  record.append(w - text.size(), ' ');
  record.append(text);
}

// 10^0 .. 10^19: every power of ten a 64-bit magnitude can reach.
constexpr std::array<uint64_t, 20> kTens = [] {
  std::array<uint64_t, 20> tens{1};
  for (size_t k = 1; k < tens.size(); ++k) tens[k] = tens[k - 1] * 10;
  return tens;
}();

// The two digits of 0..99, one pair after the other.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (size_t n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// How many digits `value` has; none for 0.
int32_t digitcount(uint64_t value) {
  // log10(2) is about 1233 / 4096: this guess is the count or one short of it, without a
  // search whose branches the processor could not foresee.
  const auto guess = static_cast<int32_t>((std::bit_width(value) * 1233) >> 12);
  return guess + (value >= kTens[static_cast<size_t>(guess)] ? 1 : 0);
}

// Writes the last `count` digits of `rest` in front of `first`, two at a time, and drops
// them from `rest`; returns the new first character.
char* putdigits(char* first, uint64_t& rest, int32_t count) {
  for (; count >= 2; count -= 2, rest /= 100) {
    first -= 2;
    std::copy_n(&kDigitPairs[static_cast<size_t>(rest % 100) * 2], 2, first);
  }
  if (count == 1) {
    *--first = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  return first;
}

// Appends a field of blanks and returns its end. The digits are then written into the record
// from the right: building them elsewhere and copying them over costs more than writing them.
char* openfield(std::string& record, int32_t width) {
  record.append(static_cast<size_t>(width), ' ');
  return record.data() + record.size();
}

// round(|value| * 10^decimals), ties to even; nothing when it is far too large for any field.
std::optional<uint64_t> scaledmagnitude(float value, int32_t decimals) {
  if (decimals > 9 || decimals < 0) return std::nullopt;
  const auto bits = std::bit_cast<uint32_t>(value);
  const auto biased = static_cast<int>((bits >> 23) & 0xffu);
  const uint64_t mantissa = (bits & 0x7fffffu) | (biased == 0 ? 0u : 0x800000u);
  const int shift = std::max(biased, 1) - 150;  // |value| = mantissa * 2^shift exactly
  uint64_t scaled = mantissa * kTens[static_cast<size_t>(decimals)];
  if (shift >= 0) {
    if (shift > 63 || scaled > (UINT64_MAX >> shift)) return std::nullopt;
    return scaled << shift;
  }
  const int right = -shift;
  if (right >= 63) return 0;  // below half a unit of the last decimal
  const uint64_t quotient = scaled >> right;
  const uint64_t remainder = scaled - (quotient << right);
  const uint64_t half = uint64_t{1} << (right - 1);
  // Without branches: half of all values round up, which no prediction can foresee.
  const uint64_t up = static_cast<uint64_t>(remainder > half) |
                      (static_cast<uint64_t>(remainder == half) & (quotient & 1));
  return quotient + up;
}

std::string_view nonfinitetext(float value, int32_t width) {
  if (std::isnan(value)) return "NaN";
  const bool negative = value < 0;
  if (width >= (negative ? 9 : 8)) return negative ? "-Infinity" : "Infinity";
  return negative ? "-Inf" : "Inf";
}

}  // namespace

void putinteger(std::string& record, int32_t value, int32_t width) {
  const bool negative = value < 0;
  const auto wide = static_cast<int64_t>(value);
  uint64_t rest = static_cast<uint64_t>(negative ? -wide : wide);
  const int32_t digits = std::max(digitcount(rest), 1);
  if (digits + (negative ? 1 : 0) > width) {
    record.append(static_cast<size_t>(std::max(width, 0)), '*');
    return;
  }
  char* const first = putdigits(openfield(record, width), rest, digits);
  if (negative) first[-1] = '-';
}

void putreal(std::string& record, float value, int32_t width, int32_t decimals) {
  if (!std::isfinite(value)) {
    putfield(record, nonfinitetext(value, width), width);
    return;
  }
  const auto scaled = scaledmagnitude(value, decimals);
  const int32_t integerdigits = scaled ? std::max(digitcount(*scaled) - decimals, 0) : 0;
  const bool negative = std::signbit(value);
  // Sign, integer digits, point, decimals; a lone zero stands before the point when there are
  // no integer digits, unless it is the one character the field lacks.
  const int32_t length = (negative ? 1 : 0) + integerdigits + 1 + decimals;
  if (!scaled || length > width) {
    record.append(static_cast<size_t>(std::max(width, 0)), '*');
    return;
  }
  uint64_t rest = *scaled;
  char* first = putdigits(openfield(record, width), rest, decimals);
  *--first = '.';
  first = putdigits(first, rest, integerdigits);
  if (integerdigits == 0 && length < width) *--first = '0';
  if (negative) *--first = '-';
}

void puttext(std::string& record, std::string_view value, int32_t width) {
  const auto w = static_cast<size_t>(width);
  if (width == 0 || w == value.size()) {
    record.append(value);
  } else if (w < value.size()) {
    record.append(value.substr(0, w));
  } else {
    record.append(w - value.size(), ' ');
    record.append(value);
  }
}

}  // namespace io
