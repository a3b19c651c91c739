// Output editing. Reals are rounded from their exact binary value with integer arithmetic,
// so the digits never depend on the C library or the rounding mode.
#include "run/editing.hpp"

#include <cmath>
#include <cstdint>
#include <optional>

namespace io {
namespace {

std::string rightjustified(const std::string& text, int32_t width) {
  if (static_cast<int32_t>(text.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

std::string digitsof(uint64_t value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return digits;
}

// round(|value| * 10^decimals), ties to even; nothing when it is far too large for any field.
std::optional<uint64_t> scaledmagnitude(float value, int32_t decimals) {
  if (decimals > 9) return std::nullopt;
  int exponent = 0;
  const float fraction = std::frexp(std::fabs(value), &exponent);  // value = fraction * 2^exponent
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 24));
  const int shift = exponent - 24;  // |value| = mantissa * 2^shift exactly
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

std::string nonfinitefield(float value, int32_t width) {
  if (std::isnan(value)) return rightjustified("NaN", width);
  const std::string sign = value < 0 ? "-" : "";
  const std::string full = sign + "Infinity";
  if (static_cast<int32_t>(full.size()) <= width) return rightjustified(full, width);
  return rightjustified(sign + "Inf", width);
}

}  // namespace

std::string integerfield(int32_t value, int32_t width) {
  return rightjustified(std::to_string(value), width);
}

std::string realfield(float value, int32_t width, int32_t decimals) {
  if (!std::isfinite(value)) return nonfinitefield(value, width);
  const auto scaled = scaledmagnitude(value, decimals);
  if (!scaled) return std::string(static_cast<size_t>(width), '*');
  std::string digits = digitsof(*scaled);
  if (static_cast<int32_t>(digits.size()) <= decimals) {
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  }
  std::string integer = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  const std::string sign = std::signbit(value) ? "-" : "";
  const std::string tail = "." + digits.substr(integer.size());
  if (static_cast<int32_t>((sign + integer + tail).size()) > width && integer == "0") integer.clear();
  return rightjustified(sign + integer + tail, width);
}

std::string textfield(std::string_view value, int32_t width) {
  const auto length = static_cast<int32_t>(value.size());
  if (width == 0 || width == length) return std::string(value);
  if (width < length) return std::string(value.substr(0, static_cast<size_t>(width)));
  return std::string(static_cast<size_t>(width - length), ' ') + std::string(value);
}

}  // namespace io
