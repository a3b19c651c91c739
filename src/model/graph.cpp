// Counting sort of the pairs into lists, then each list sorted (the lists are short) unless
// the pairs came in an order that fills them sorted.
#include "model/graph.hpp"

#include <algorithm>
#include <numeric>

namespace {

// Lists up to this long are counted through without a branch (which of two partners is lower
// is a coin toss the processor would mispredict); longer ones are halved.
constexpr size_t kCounted = 16;

}  // namespace

bool Graph::bonded(int32_t a, int32_t b) const { return bond(a, b) >= 0; }

int32_t Graph::bond(int32_t a, int32_t b) const {
  const auto list = partners(a);
  size_t at = 0;
  if (list.size() <= kCounted) {
    int32_t below = 0;  // counted in 32 bits: four partners to a vector register
    for (const int32_t p : list) below += p < b ? 1 : 0;
    at = static_cast<size_t>(below);
  } else {
    at = static_cast<size_t>(std::lower_bound(list.begin(), list.end(), b) - list.begin());
  }
  return at < list.size() && list[at] == b ? static_cast<int32_t>(at) + start[static_cast<size_t>(a)] : -1;
}

Graph Graph::frompairs(int32_t count, std::span<const std::pair<int32_t, int32_t>> pairs) {
  Graph graph;
  std::vector<int32_t> counts(static_cast<size_t>(count), 0);
  for (const auto& [a, b] : pairs) {
    ++counts[static_cast<size_t>(a)];
    ++counts[static_cast<size_t>(b)];
  }
  graph.start.assign(static_cast<size_t>(count) + 1, 0);
  std::partial_sum(counts.begin(), counts.end(), graph.start.begin() + 1);
  graph.partner.resize(pairs.size() * 2);
  std::vector<int32_t> next(graph.start.begin(), graph.start.end() - 1);
  for (const auto& [a, b] : pairs) {
    graph.partner[static_cast<size_t>(next[static_cast<size_t>(a)]++)] = b;
    graph.partner[static_cast<size_t>(next[static_cast<size_t>(b)]++)] = a;
  }
  // Pairs given ascending, each lower atom first, fill every list ascending: an atom's lower
  // partners come in their own order before its higher ones in theirs.
  const bool ascending = std::is_sorted(pairs.begin(), pairs.end()) &&
                         std::all_of(pairs.begin(), pairs.end(), [](const auto& pair) { return pair.first < pair.second; });
  for (int32_t atom = 0; atom < count && !ascending; ++atom) {
    std::sort(graph.partner.begin() + graph.start[static_cast<size_t>(atom)],
              graph.partner.begin() + graph.start[static_cast<size_t>(atom) + 1]);
  }
  return graph;
}
