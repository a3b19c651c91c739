// The lists are kept as one array of partners with a start per atom. Renumbering walks the
// atoms in their new order and appends each to its partners' lists, which leaves every list
// ascending without sorting it.
#include "sort/bondlist.hpp"

#include <algorithm>
#include <numeric>

namespace {

// Real structures rarely have more; the pairs grow beyond it when they must.
constexpr size_t kUsualPairsPerAtom = 3;

// Where each atom's list begins, for atoms 1..count with the given numbers of partners.
std::vector<int32_t> starts(const std::vector<int32_t>& counts) {
  std::vector<int32_t> start(counts.size() + 1, 0);
  std::partial_sum(counts.begin(), counts.end(), start.begin() + 1);
  return start;
}

}  // namespace

std::optional<BondList> BondList::find(std::span<const float> x, std::span<const float> y,
                                       std::span<const float> z, int32_t count, size_t most) {
  std::vector<AtomPair> pairs;
  pairs.reserve(std::min(most, kUsualPairsPerAtom * static_cast<size_t>(count)) + 1);
  if (!BondGrid(x, y, z, count).allpairs(most, pairs)) return std::nullopt;
  return BondList(count, pairs);
}

BondList::BondList(int32_t count, const std::vector<AtomPair>& pairs) {
  std::vector<int32_t> counts(static_cast<size_t>(count) + 1, 0);
  for (const auto& [a, b] : pairs) {
    ++counts[static_cast<size_t>(a)];
    ++counts[static_cast<size_t>(b)];
  }
  start_ = starts(counts);
  partners_.resize(2 * pairs.size());
  std::vector<int32_t> next(start_.begin(), start_.end() - 1);
  for (const auto& [a, b] : pairs) {
    partners_[static_cast<size_t>(next[static_cast<size_t>(a)]++)] = b;
    partners_[static_cast<size_t>(next[static_cast<size_t>(b)]++)] = a;
  }
  for (size_t a = 1; a + 1 < start_.size(); ++a) {
    std::sort(partners_.begin() + start_[a], partners_.begin() + start_[a + 1]);
  }
}

void BondList::renumber(const std::vector<int32_t>& order) {
  const size_t count = order.size();
  std::vector<int32_t> position(count + 1, 0);
  std::vector<int32_t> counts(count + 1, 0);
  for (size_t p = 1; p <= count; ++p) {
    const auto atom = static_cast<size_t>(order[p - 1]);
    position[atom] = static_cast<int32_t>(p);
    counts[p] = start_[atom + 1] - start_[atom];
  }
  std::vector<int32_t> start = starts(counts);
  std::vector<int32_t> partners(partners_.size());
  std::vector<int32_t> next(start.begin(), start.end() - 1);
  for (size_t p = 1; p <= count; ++p) {
    for (const int32_t partner : this->partners(order[p - 1])) {
      partners[static_cast<size_t>(next[static_cast<size_t>(position[static_cast<size_t>(partner)])]++)] =
          static_cast<int32_t>(p);
    }
  }
  start_ = std::move(start);
  partners_ = std::move(partners);
}
