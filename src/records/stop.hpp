// The condition that ends a run when a statement without an error branch fails.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>

struct RunStop {
  std::string place;      // where the failing statement stands, e.g. "line 12 of file x.cpp"
  int32_t unit;
  std::string file;       // the unit's file: 'stdin', 'stdout' or the file's name
  std::string condition;  // e.g. "End of file"
};

std::string placeof(const std::source_location& where);

[[noreturn]] void stoprun(const std::source_location& where, int32_t unit,
                          std::string condition);

// The two lines written to standard error for a stopped run.
std::string stopreport(const RunStop& stop);
