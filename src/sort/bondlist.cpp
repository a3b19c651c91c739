// The lists are kept as one array of partners with a start per atom. The pairs fill the lists
// in no order; regrouping then walks the atoms in ascending order and appends each to its
// partners' lists, which leaves every list ascending without sorting it.
#include "sort/bondlist.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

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
                                       std::span<const float> z, int32_t count, size_t most,
                                       const BondRule& rule) {
  Buffer<int32_t> ends;
  ends.reserve(2 * std::min(most, kUsualPairsPerAtom * static_cast<size_t>(count)) + 2);
  if (!BondGrid(x, y, z, count, rule).allpairs(most, ends)) return std::nullopt;
  return BondList(count, std::move(ends));
}

// The pairs' own array becomes the spare one.
BondList::BondList(int32_t count, Buffer<int32_t> ends) {
  std::vector<int32_t> counts(static_cast<size_t>(count) + 1, 0);
  for (const int32_t atom : ends) ++counts[static_cast<size_t>(atom)];
  start_ = starts(counts);
  partners_.resize(ends.size());
  std::vector<int32_t> next(start_.begin(), start_.end() - 1);
  for (size_t e = 0; e < ends.size(); e += 2) {
    const int32_t a = ends[e];
    const int32_t b = ends[e + 1];
    partners_[static_cast<size_t>(next[static_cast<size_t>(a)]++)] = b;
    partners_[static_cast<size_t>(next[static_cast<size_t>(b)]++)] = a;
  }
  spare_ = std::move(ends);
  const auto same = [](int32_t atom) { return atom; };
  regroup(count, same, same);
}

void BondList::renumber(const std::vector<int32_t>& order) {
  std::vector<int32_t> position(order.size() + 1, 0);
  for (size_t p = 1; p <= order.size(); ++p) {
    position[static_cast<size_t>(order[p - 1])] = static_cast<int32_t>(p);
  }
  const auto was = [&order](int32_t p) { return order[static_cast<size_t>(p) - 1]; };
  const auto becomes = [&position](int32_t atom) { return position[static_cast<size_t>(atom)]; };
  regroup(static_cast<int32_t>(order.size()), was, becomes);
}

// The atom numbered p from now on stood at was(p); each atom, in its new order, joins the
// lists of its partners under their new numbers.
template <class Was, class Becomes>
void BondList::regroup(int32_t count, Was was, Becomes becomes) {
  std::vector<int32_t> counts(static_cast<size_t>(count) + 1, 0);
  for (int32_t p = 1; p <= count; ++p) {
    counts[static_cast<size_t>(p)] = static_cast<int32_t>(partners(was(p)).size());
  }
  std::vector<int32_t> start = starts(counts);
  spare_.resize(partners_.size());
  std::vector<int32_t> next(start.begin(), start.end() - 1);
  for (int32_t p = 1; p <= count; ++p) {
    for (const int32_t partner : partners(was(p))) {
      spare_[static_cast<size_t>(next[static_cast<size_t>(becomes(partner))]++)] = p;
    }
  }
  start_ = std::move(start);
  std::swap(partners_, spare_);
}
