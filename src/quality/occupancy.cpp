// An occupancy field reads 10m + p: m = 0 refines p freely, m = 1 fixes p, m > 1 gives
// p times free variable m, m < -1 gives p times (free variable -m minus 1).
#include "quality/occupancy.hpp"

#include <cmath>
#include <cstdlib>

#include "keep/fields.hpp"
#include "keep/recordfields.hpp"

namespace {

constexpr size_t kOccupancyField = 5;

// Free variable n at index n - 1; the first is the overall scale.
std::vector<float> freevariables(const KeepFile& file) {
  std::vector<float> values;
  for (int32_t line = 0; line < file.listend; ++line) {
    const KeepLine& l = file.lines[static_cast<size_t>(line)];
    if (l.kind != LineKind::instruction || l.record != line || file.keyword(line) != "FVAR") continue;
    const auto fields = recordfields(file, line);
    for (size_t i = 1; i < fields.size() && isnumber(fields[i]); ++i) values.push_back(numbervalue(fields[i]));
  }
  return values;
}

float occupancyof(float field, const std::vector<float>& variables) {
  const auto m = static_cast<int32_t>(std::lround(field / 10.0f));
  const float p = field - 10.0f * static_cast<float>(m);
  const auto variable = static_cast<size_t>(std::abs(m));
  if (variable < 2) return m == 0 ? field : p;
  // A free variable that the FVAR lines do not give counts as 1.
  const float value = variable <= variables.size() ? variables[variable - 1] : 1.0f;
  return m > 0 ? p * value : p * (value - 1.0f);
}

}  // namespace

std::vector<float> occupancies(const KeepFile& file) {
  const std::vector<float> variables = freevariables(file);
  std::vector<float> result;
  result.reserve(file.atoms.size());
  for (const KeepAtom& atom : file.atoms) {
    const auto fields = recordfields(file, atom.line);
    const bool given = fields.size() > kOccupancyField && isnumber(fields[kOccupancyField]);
    result.push_back(given ? occupancyof(numbervalue(fields[kOccupancyField]), variables) : 1.0f);
  }
  return result;
}
