// A cell that is not one would still be turned into a matrix and give bonds without a word:
// a zero length folds the atoms onto a plane, impossible angles give not-a-number coordinates.
#include "check/cellcheck.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "keep/fields.hpp"
#include "keep/recordfields.hpp"
#include "model/inputerror.hpp"

namespace {

// The wavelength, then a, b, c, alpha, beta and gamma.
constexpr size_t kCellNumbers = 7;
constexpr std::array<const char*, 6> kConstantNames{"a", "b", "c", "alpha", "beta", "gamma"};
constexpr float kStraightAngle = 180.0f;
// Angles that close exactly into a plane (60, 60 and 120) leave a rounding rest of about
// 1e-16 either side of zero: below this they make no cell.
constexpr double kNoMetric = 1e-12;
// The conversion to Cartesian coordinates runs in single precision; on cells flatter than
// about 1e-7 its reciprocal cosines round to one and beyond and give not-a-number. Real cells
// lie orders of magnitude above this.
constexpr double kFlattestMetric = 1e-6;

[[noreturn]] void refuse(int32_t line, const std::string& what) { throw InputError(line + 1, "CELL " + what); }

void checknumbers(int32_t line, const std::vector<std::string_view>& fields) {
  for (size_t i = 1; i < fields.size(); ++i) {
    if (!isnumber(fields[i])) refuse(line, "number '" + std::string(fields[i]) + "' cannot be read");
  }
  if (fields.size() - 1 != kCellNumbers) {
    refuse(line, "needs seven numbers (the wavelength, a, b, c, alpha, beta, gamma); this line has " +
                     std::to_string(fields.size() - 1));
  }
}

// The determinant of the metric divided by (abc)^2: the squared volume of a cell of unit edges.
double unitmetric(float alpha, float beta, float gamma) {
  const auto cosine = [](float degrees) { return std::cos(static_cast<double>(degrees) * std::numbers::pi / 180.0); };
  const double ca = cosine(alpha), cb = cosine(beta), cg = cosine(gamma);
  return 1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg;
}

void checkconstants(int32_t line, const std::vector<std::string_view>& fields) {
  std::array<float, 6> constants{};
  for (size_t k = 0; k < constants.size(); ++k) {
    const std::string_view written = fields[k + 2];
    constants[k] = numbervalue(written);
    const std::string name = kConstantNames[k];
    if (k < 3 && !(constants[k] > 0.0f)) {
      refuse(line, "length " + name + " is " + std::string(written) + "; a length must be above zero");
    }
    if (k >= 3 && !(constants[k] > 0.0f && constants[k] < kStraightAngle)) {
      refuse(line, "angle " + name + " is " + std::string(written) + " degrees; an angle must lie between 0 and 180");
    }
  }
  const double metric = unitmetric(constants[3], constants[4], constants[5]);
  const std::string angles =
      "angles " + std::string(fields[5]) + ", " + std::string(fields[6]) + " and " + std::string(fields[7]) + " degrees";
  if (!(metric > kNoMetric)) {
    refuse(line, angles + " make no cell (each must be below the other two together, and all three below 360)");
  }
  if (!(metric > kFlattestMetric)) refuse(line, angles + " make a cell too flat to compute in single precision");
}

}  // namespace

namespace {

// The cell the sort takes is the last CELL line's as the reader read it, within the first 80
// columns of the line; numbers that stand beyond them are not read.
bool usable(const std::array<float, 6>& cell) {
  const auto angle = [](float value) { return value > 0.0f && value < kStraightAngle; };
  return cell[0] > 0.0f && cell[1] > 0.0f && cell[2] > 0.0f && angle(cell[3]) && angle(cell[4]) && angle(cell[5]) &&
         unitmetric(cell[3], cell[4], cell[5]) > kFlattestMetric;
}

}  // namespace

void checkcell(const KeepFile& file) {
  int32_t last = -1;
  for (int32_t line = 0; line < file.listend; ++line) {
    if (file.lines[static_cast<size_t>(line)].kind != LineKind::instruction || file.keyword(line) != "CELL") continue;
    last = line;
    const std::vector<std::string_view> fields = recordfields(file, line);
    checknumbers(line, fields);
    checkconstants(line, fields);
  }
  if (last < 0) throw InputError(0, "no CELL line: the cell is needed to find the bonds");
  if (!usable(file.cell)) refuse(last, "numbers do not all stand within the first 80 columns, where they are read");
}
