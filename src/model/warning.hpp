// A doubt about the input that does not stop the sort: what it is and on which line, for the
// caller at the edge to report beside the errors, and to fail the file under --strict.
#pragma once

#include <cstdint>
#include <string>

struct Warning {
  int32_t line = 0;  // 1-based; 0 when the doubt belongs to the file or the command line
  std::string what;
  bool operator==(const Warning&) const = default;
};
