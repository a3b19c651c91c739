// A stretch of lines that must stay together: first and last line, both included.
#pragma once

#include <cstdint>

struct LineSpan {
  int32_t first = 0;
  int32_t last = 0;
  int32_t rule = -1;  // the line that holds them together: an instruction, or a tied atom
};
