// The items 0 to n-1 ordered by a number of each, ties in their own order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Items by key, ascending, each key's items in ascending order; keys are not negative. Keys
// that run below a few times their count are counted into place (random keys would have a
// sort mispredict every other comparison), others are sorted.
std::vector<int32_t> bykey(std::span<const int64_t> keys);
// Reorders `items` stably by keys[item], ascending: a counting pass for each byte in which the
// keys differ, the lowest first, so that many distinct keys cost no comparison.
void stablebykey(std::vector<int32_t>& items, std::span<const uint64_t> keys);
