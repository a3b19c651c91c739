// The one error of reading or sorting a file: what is wrong and on which line, for the caller
// at the edge to report.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

struct InputError : std::runtime_error {
  int32_t line = 0;  // 1-based; 0 when the fault belongs to the file as a whole
  InputError(int32_t at, const std::string& what) : std::runtime_error(what), line(at) {}
};
