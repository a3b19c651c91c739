// A counting pass over dense keys, a sort of (key, item) pairs over sparse ones: both give the
// same order. Wide keys are counted a byte at a time.
#include "model/bykey.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Keys below this many times their count, or below kAlwaysCounted, are counted.
constexpr int64_t kMostCountedPerKey = 4;
constexpr int64_t kAlwaysCounted = 4096;

}  // namespace

std::vector<int32_t> bykey(std::span<const int64_t> keys) {
  std::vector<int32_t> order(keys.size());
  if (keys.empty()) return order;
  const int64_t highest = *std::max_element(keys.begin(), keys.end());
  if (highest < std::max(kMostCountedPerKey * static_cast<int64_t>(keys.size()), kAlwaysCounted)) {
    std::vector<int32_t> start(static_cast<size_t>(highest) + 2, 0);
    for (const int64_t key : keys) ++start[static_cast<size_t>(key) + 1];
    for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    for (size_t i = 0; i < keys.size(); ++i) order[static_cast<size_t>(start[static_cast<size_t>(keys[i])]++)] = static_cast<int32_t>(i);
    return order;
  }
  std::vector<std::pair<int64_t, int32_t>> keyed(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) keyed[i] = {keys[i], static_cast<int32_t>(i)};
  std::sort(keyed.begin(), keyed.end());
  for (size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].second;
  return order;
}

void stablebykey(std::vector<int32_t>& items, std::span<const uint64_t> keys) {
  std::vector<int32_t> moved(items.size());
  for (int32_t shift = 0; shift < 64; shift += 8) {
    auto digit = [&](int32_t item) { return static_cast<size_t>(keys[static_cast<size_t>(item)] >> shift & 0xFF); };
    std::array<int32_t, 257> start{};
    for (const int32_t item : items) ++start[digit(item) + 1];
    // A byte the same in every key orders nothing.
    if (std::find(start.begin(), start.end(), static_cast<int32_t>(items.size())) != start.end()) continue;
    for (size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    for (const int32_t item : items) moved[static_cast<size_t>(start[digit(item)]++)] = item;
    items.swap(moved);
  }
}
