// How one integer, real or text item is laid out in its output field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace io {

// Iw: right-justified decimal, w asterisks when it does not fit.
std::string integerfield(int32_t value, int32_t width);

// Fw.d: the exact stored value rounded to d decimals, ties to even.
std::string realfield(float value, int32_t width, int32_t decimals);

// A (width 0) and Aw.
std::string textfield(std::string_view value, int32_t width);

}  // namespace io
