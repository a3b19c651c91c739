// Output editing. Reals are rounded from their exact binary value with integer arithmetic,
// so the digits never depend on the C library or the rounding mode.
#include "run/editing.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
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

// round(|value| * 10^decimals), ties to even; nothing when it is far too large for any field.
std::optional<uint64_t> scaledmagnitude(float value, int32_t decimals) {
  if (decimals > 9) return std::nullopt;
  const auto bits = std::bit_cast<uint32_t>(value);
  const auto biased = static_cast<int>((bits >> 23) & 0xffu);
  const uint64_t mantissa = (bits & 0x7fffffu) | (biased == 0 ? 0u : 0x800000u);
  const int shift = std::max(biased, 1) - 150;  // |value| = mantissa * 2^shift exactly
  uint64_t scaled = mantissa;
  for (int32_t d = 0; d < decimals; ++d) scaled *= 10;
  if (shift >= 0) {
    if (shift > 63 || scaled > (UINT64_MAX >> shift)) return std::nullopt;
    return scaled << shift;
  }
  const int right = -shift;
  if (right >= 63) return 0;  // below half a unit of the last decimal
  const uint64_t quotient = scaled >> right;
  const uint64_t remainder = scaled - (quotient << right);
  const uint64_t half = uint64_t{1} << (right - 1);
  const bool up = remainder > half || (remainder == half && (quotient & 1) != 0);
  return quotient + (up ? 1 : 0);
}

std::string_view nonfinitetext(float value, int32_t width) {
  if (std::isnan(value)) return "NaN";
  const bool negative = value < 0;
  if (width >= (negative ? 9 : 8)) return negative ? "-Infinity" : "Infinity";
  return negative ? "-Inf" : "Inf";
}

}  // namespace

void putinteger(std::string& record, int32_t value, int32_t width) {
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  putfield(record, {digits, static_cast<size_t>(end - digits)}, width);
}

void putreal(std::string& record, float value, int32_t width, int32_t decimals) {
  if (!std::isfinite(value)) {
    putfield(record, nonfinitetext(value, width), width);
    return;
  }
  const auto scaled = scaledmagnitude(value, decimals);
  if (!scaled) {
    record.append(static_cast<size_t>(width), '*');
    return;
  }
  // Built from the right: decimals, point, integer digits, sign.
  char text[48];
  char* const end = text + sizeof text;
  char* first = end;
  uint64_t rest = *scaled;
  for (int32_t d = 0; d < decimals; ++d, rest /= 10) *--first = static_cast<char>('0' + rest % 10);
  *--first = '.';
  const bool nointeger = rest == 0;
  for (; rest != 0; rest /= 10) *--first = static_cast<char>('0' + rest % 10);
  const bool negative = std::signbit(value);
  // A lone zero stands before the point, unless it is the one character the field lacks.
  const auto length = static_cast<int32_t>(end - first) + (negative ? 1 : 0);
  if (nointeger && length < width) *--first = '0';
  if (negative) *--first = '-';
  putfield(record, {first, static_cast<size_t>(end - first)}, width);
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
