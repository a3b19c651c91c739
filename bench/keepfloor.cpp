// Reading and writing only: no checks, no bonds, no order; the units stay as they stand.
#include "keepfloor.hpp"

#include <numeric>
#include <string>
#include <vector>

#include "keep/keepreader.hpp"
#include "keep/keepwriter.hpp"
#include "keep/units.hpp"
#include "support/runprogram.hpp"

void keepreadwrite(const std::filesystem::path& input, const std::filesystem::path& output) {
  const std::string text = readfile(input);
  const KeepFile file = readkeep(text);
  const UnitSplit split = findunits(file);
  std::vector<int32_t> order(split.units.size());
  std::iota(order.begin(), order.end(), 0);
  writefile(output, writekeep(file, split, order));
}
