// Writing a file's units in reverse order.
#include "support/reversedunits.hpp"

#include <cstdint>
#include <vector>

#include "keep/keepreader.hpp"
#include "keep/atomlookup.hpp"
#include "keep/keepwriter.hpp"
#include "keep/rangerewrite.hpp"
#include "keep/ranges.hpp"
#include "keep/unitorder.hpp"
#include "keep/units.hpp"

std::string reversedunits(const std::string& text) {
  const KeepFile file = readkeep(text);
  const AtomLookup lookup(file);
  const std::vector<RangeUse> ranges = rangeuses(file, lookup);
  const UnitSplit split = findunits(file, lookup, ranges);
  std::vector<int32_t> order;
  for (auto u = static_cast<int32_t>(split.units.size()); u > 0; --u) order.push_back(u - 1);
  return writekeep(file, split, order, rewriteranges(file, ranges, writtenatoms(file, split, order)));
}
