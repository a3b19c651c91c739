// An atom line: name, scattering-factor number, coordinates, occupancy and displacement
// parameter, with the offsets of ten taken off (free-variable occupancies stay as written).
#include "input/atomline.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>

#include "input/alan.hpp"
#include "model/blocks.hpp"
#include "model/integerpart.hpp"
#include "records/stop.hpp"

namespace {

// The key field and the card together: columns 1 to 84 of the line.
constexpr size_t kKeyLength = 4;
constexpr size_t kLineLength = 84;
// Without a cell (the sum keeps its start value) coordinates are taken as they stand.
constexpr float kSmallestCellSum = 3.1f;

// The name is the line's first word, whatever columns it spans; a word of more than twelve
// characters keeps its first twelve. Returns where the word ends (its length), for the
// numbers to be read from there: "S2 5 0.5" keeps its scattering-factor number 5.
size_t takename(std::string_view line, Name& name) {
  name.fill(' ');
  const size_t end = std::min(line.find_first_of(" \t"), line.size());
  std::copy_n(line.begin(), std::min<size_t>(end, kNameLength), name.begin());
  return end;
}

float coordinate(float value, float cellsum) {
  if (std::fabs(value) > 8.0f && cellsum > kSmallestCellSum) return value - 10.0f;
  return value;
}

// From 15 on, in either sign, the value codes a free variable (21.0: 1 x fv(2)); it is kept
// exactly so that the output still refers to that variable.
constexpr float kFreeVariableCode = 15.0f;

float occupancy(float value) {
  if (std::fabs(value) >= kFreeVariableCode) return value;
  const float sof = value > 8.0f ? value - 10.0f : value;
  return sof <= 0.0f ? 1.0f : sof;
}

float displacement(float value) {
  const float uiso = std::fabs(value) > 9.0f ? value - 10.0f : value;
  return uiso <= 0.0f ? 0.05f : uiso;
}

}  // namespace

void readatom(std::string_view key, std::string_view card, float cellsum, int32_t atomlimit) {
  if (par.natom >= atomlimit) {
    stoprun(std::source_location::current(), 1,
            "Too many atoms: more than " + std::to_string(atomlimit) + " atom lines");
  }
  const int32_t i = ++par.natom;
  std::array<char, kLineLength> columns;
  columns.fill(' ');
  const auto cardstart = std::copy_n(key.begin(), std::min(key.size(), kKeyLength), columns.begin());
  std::copy_n(card.begin(), std::min(card.size(), kLineLength - kKeyLength), cardstart);
  const std::string_view line(columns.data(), columns.size());
  const size_t namelength = takename(line, cha.aname[i]);
  ScanValues values;
  int32_t count = 0;
  alan(values, count, static_cast<int32_t>(namelength) + 1, kLineLength, line);
  par.isfac[i] = integerpart(values[0] + 0.5f);
  par.x[i] = coordinate(values[1], cellsum);
  par.y[i] = coordinate(values[2], cellsum);
  par.z[i] = coordinate(values[3], cellsum);
  par.sof[i] = occupancy(values[4]);
  par.uiso[i] = displacement(values[5]);
}
