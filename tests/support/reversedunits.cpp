// Writing a file's units in reverse order.
#include "support/reversedunits.hpp"

#include <cstdint>
#include <vector>

#include "keep/keepreader.hpp"
#include "keep/keepwriter.hpp"
#include "keep/units.hpp"

std::string reversedunits(const std::string& text) {
  const KeepFile file = readkeep(text);
  const UnitSplit split = findunits(file);
  std::vector<int32_t> order;
  for (auto u = static_cast<int32_t>(split.units.size()); u > 0; --u) order.push_back(u - 1);
  return writekeep(file, split, order);
}
