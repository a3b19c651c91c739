// An atom line: name, scattering-factor number, coordinates, occupancy and displacement
// parameter, with the offsets of ten taken off (free-variable occupancies stay as written).
#include "input/atomline.hpp"

#include <algorithm>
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

constexpr size_t kKeyLength = 4;
constexpr size_t kMostCardNameChars = kNameLength - kKeyLength;
// Without a cell (the sum keeps its start value) coordinates are taken as they stand.
constexpr float kSmallestCellSum = 3.1f;

// Fills the name from the key and, when the key has no blank, from the start of the card;
// returns how many card characters it took.
int32_t takename(std::string_view key, std::string_view card, Name& name) {
  name.fill(' ');
  const std::string_view keypart = key.substr(0, key.find(' '));
  std::copy(keypart.begin(), keypart.end(), name.begin());
  if (keypart.size() < kKeyLength) return 0;
  const std::string_view cardpart = card.substr(0, std::min(card.find(' '), kMostCardNameChars));
  std::copy(cardpart.begin(), cardpart.end(), name.begin() + kKeyLength);
  return static_cast<int32_t>(cardpart.size());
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
  const int32_t j = takename(key, card, cha.aname[i]);
  ScanValues values;
  int32_t count = 0;
  alan(values, count, j + 1, 80, card);
  par.isfac[i] = integerpart(values[0] + 0.5f);
  par.x[i] = coordinate(values[1], cellsum);
  par.y[i] = coordinate(values[2], cellsum);
  par.z[i] = coordinate(values[3], cellsum);
  par.sof[i] = occupancy(values[4]);
  par.uiso[i] = displacement(values[5]);
}
