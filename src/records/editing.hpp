// How one integer, real or text item is laid out in its output field, appended to a record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace io {

// Iw: right-justified decimal, w asterisks when it does not fit.
void putinteger(std::string& record, int32_t value, int32_t width);

// Fw.d: the exact stored value rounded to d decimals, ties to even.
void putreal(std::string& record, float value, int32_t width, int32_t decimals);

// A (width 0: the whole item) and Aw.
void puttext(std::string& record, std::string_view value, int32_t width);

}  // namespace io
