// A coordinate 10m + p with |p| at most 5 is p for |m| at most 1, p fv(m) for m above 1 and
// p (fv(-m) - 1) below -1, as the refinement program reads it.
#include "check/faratoms.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

#include "keep/fields.hpp"
#include "keep/recordfields.hpp"
#include "model/integerpart.hpp"

namespace {

constexpr float kFarthest = 10.0f;
constexpr float kCodeStep = 10.0f;

// The free variables in order, from every FVAR record before the end of the atom list.
std::vector<float> freevariables(const KeepFile& file) {
  std::vector<float> values;
  for (int32_t line = 0; line < file.listend; line = file.lines[static_cast<size_t>(line)].recordend + 1) {
    if (file.lines[static_cast<size_t>(line)].kind != LineKind::instruction || file.keyword(line) != "FVAR") continue;
    const auto fields = recordfields(file, line);
    for (size_t i = 1; i < fields.size(); ++i) {
      if (isnumber(fields[i])) values.push_back(numbervalue(fields[i]));
    }
  }
  return values;
}

bool near(float value, const std::vector<float>& variables) {
  if (!std::isfinite(value)) return false;
  const int32_t m = integerpart(value / kCodeStep + (value < 0 ? -0.5f : 0.5f));
  const float p = value - kCodeStep * static_cast<float>(m);
  if (std::abs(static_cast<int64_t>(m)) <= 1) return std::fabs(p) <= kFarthest;
  const auto which = static_cast<size_t>(std::abs(static_cast<int64_t>(m)));
  if (which > variables.size()) return false;
  const float variable = variables[which - 1];
  return std::fabs(m > 0 ? p * variable : p * (variable - 1.0f)) <= kFarthest;
}

constexpr std::array<char, 3> kAxes{'x', 'y', 'z'};

}  // namespace

std::vector<Warning> faratomwarnings(const KeepFile& file) {
  const std::vector<float> variables = freevariables(file);
  std::vector<Warning> warnings;
  // Below this a coordinate, as read (less 10 when written above 8), was written as no free
  // variable code and lies within reach: only other atoms need their fields read again.
  constexpr float kPlain = 5.0f;
  const auto plain = [&](float v) { return std::fabs(v) < kPlain; };
  for (const KeepAtom& atom : file.atoms) {
    if (atom.qpeak || (plain(atom.x) && plain(atom.y) && plain(atom.z))) continue;
    const RecordFields record(file, atom.line);
    const auto fields = record.fields();
    for (size_t axis = 0; axis < kAxes.size() && axis + 2 < fields.size(); ++axis) {
      const std::string_view text = fields[axis + 2];
      if (near(numbervalue(text), variables)) continue;
      warnings.push_back({atom.line + 1, "atom " + atom.name + " stands far outside the cell: " + kAxes[axis] +
                                             " = " + std::string(text) +
                                             " is no coordinate between -10 and 10, nor one a free variable gives"});
      break;
    }
  }
  return warnings;
}
