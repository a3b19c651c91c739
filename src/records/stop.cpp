// Building and raising the failure stop of a run.
#include "records/stop.hpp"

#include <string_view>
#include <utility>

#include "records/units.hpp"

// Turns a failed statement into a thrown RunStop that carries its place, unit, file and condition,
// and lays such a stop out as a two-line report.
std::string placeof(const std::source_location& where) {
  std::string_view file = where.file_name();
  if (const auto slash = file.rfind('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  return "line " + std::to_string(where.line()) + " of file " + std::string(file);
}

std::string stopreport(const RunStop& stop) {
  std::string report = "At ";
  report.append(stop.place).append(" (unit = ").append(std::to_string(stop.unit));
  report.append(", file = '").append(stop.file).append("')\nRuntime error: ");
  return report.append(stop.condition).append("\n");
}

// RunStop does not derive from std::exception, so handlers for that type let it pass.
void stoprun(const std::source_location& where, int32_t unit, std::string condition) {
  throw RunStop{placeof(where), unit, io::unitfile(unit), std::move(condition)};
}
