// Building and raising the failure stop of a run.
#include "run/stop.hpp"

#include <string_view>
#include <utility>

#include "run/units.hpp"

std::string placeof(const std::source_location& where) {
  std::string_view file = where.file_name();
  if (const auto slash = file.rfind('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  return "line " + std::to_string(where.line()) + " of file " + std::string(file);
}

std::string stopreport(const RunStop& stop) {
  return "At " + stop.place + " (unit = " + std::to_string(stop.unit) + ", file = '" +
         stop.file + "')\nRuntime error: " + stop.condition + "\n";
}

// Never returns. The unit's file name is looked up here, while the unit is still connected, since
// main detaches the units after reporting.
void stoprun(const std::source_location& where, int32_t unit, std::string condition) {
  throw RunStop{placeof(where), unit, io::unitfile(unit), std::move(condition)};
}
