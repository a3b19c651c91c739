// Writing a file's units in another order.
#include "support/reversedunits.hpp"

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "keep/atomlookup.hpp"
#include "keep/keepreader.hpp"
#include "keep/keepwriter.hpp"
#include "keep/rangerewrite.hpp"
#include "keep/renamerecords.hpp"
#include "keep/ranges.hpp"
#include "keep/unitorder.hpp"
#include "keep/units.hpp"

namespace {

using Arrange = std::function<void(std::vector<int32_t>& order, const UnitSplit& split)>;
using NamesOf = std::function<std::vector<std::string>(const KeepFile&)>;

// `namesof` empty: the atoms keep their names.
std::string reordered(const std::string& text, const Arrange& arrange, const NamesOf& namesof = {}) {
  const KeepFile file = readkeep(text);
  const AtomLookup lookup(file);
  const std::vector<RangeUse> ranges = rangeuses(file, lookup);
  const UnitSplit split = findunits(file, lookup, ranges);
  std::vector<int32_t> order;
  // The order starts as the units' own, 0, 1, 2 and so on, and `arrange` permutes it in place.
  for (size_t u = 0; u < split.units.size(); ++u) order.push_back(static_cast<int32_t>(u));
  arrange(order, split);
  // Worked out after `arrange`, because the ranges have to be written for the sequence in which
  // the atoms will finally stand.
  const std::vector<int32_t> written = writtenatoms(file, split, order);
  if (!namesof) return writekeep(file, split, order, rewriteranges(file, ranges, written));
  // The names go to both calls: renamerecords for the instructions that name atoms, and writekeep
  // for the rest of the writing.
  const std::vector<std::string> names = namesof(file);
  return writekeep(file, split, order, renamerecords(file, ranges, written, names), names);
}

}  // namespace

std::string reversedunits(const std::string& text) {
  return reordered(text, [](std::vector<int32_t>& order, const UnitSplit&) { std::reverse(order.begin(), order.end()); });
}

std::string shuffledunits(const std::string& text, uint32_t seed) {
  return reordered(text, [seed](std::vector<int32_t>& order, const UnitSplit& split) {
    // Only the first unit is asked whether it is pinned; if so, the shuffle begins at the second.
    // With no units, nothing is read from the empty list.
    const bool pinned = !split.units.empty() && split.units.front().pinned;
    std::mt19937 random(seed);
    std::shuffle(order.begin() + (pinned ? 1 : 0), order.end(), random);
  });
}

std::string renamedunits(const std::string& text, const NamesOf& namesof) {
  // The arrangement does nothing, so the units stay in order and only the names differ.
  return reordered(text, [](std::vector<int32_t>&, const UnitSplit&) {}, namesof);
}
