// Items by key: counted when the keys are dense, sorted when they are sparse, the same order
// either way, ties in the items' own order; wide keys counted a byte at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "model/bykey.hpp"

namespace {

TEST(ByKey, DenseAndSparseKeysGiveTheSameOrderTiesInTheirOwnOrder) {
  const std::vector<int64_t> dense{3, 0, 3, 1, 0, 2};
  const std::vector<int32_t> expected{1, 4, 3, 5, 0, 2};
  EXPECT_EQ(bykey(dense), expected);
  // The same ranks spread far apart: too sparse to count.
  std::vector<int64_t> sparse;
  for (const int64_t key : dense) sparse.push_back(key * 1'000'000'007LL);
  EXPECT_EQ(bykey(sparse), expected);
  EXPECT_TRUE(bykey({}).empty());
}

// Wide keys counted a byte at a time give a stable sort's order: keys alike in some bytes and
// not others, in the top byte only, repeated, and none.
TEST(ByKey, WideKeysCountedByByteOrderAsAStableSort) {
  std::mt19937_64 random(11);
  const std::vector<uint64_t> shapes{0xFFFFFFFFFFFFFFFFULL, 0xFF00000000000000ULL, 0x00000000000000FFULL, 0x0000FF00FF000000ULL};
  for (const uint64_t mask : shapes) {
    for (const size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{500}}) {
      std::vector<uint64_t> keys(count);
      for (uint64_t& key : keys) key = random() & mask & (random() % 3 == 0 ? 0x0F0F0F0F0F0F0F0FULL : ~0ULL);
      std::vector<int32_t> items(count);
      std::iota(items.begin(), items.end(), 0);
      std::shuffle(items.begin(), items.end(), random);
      std::vector<int32_t> expected = items;
      std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) {
        return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
      });
      stablebykey(items, keys);
      EXPECT_EQ(items, expected) << "mask " << mask << ", " << count << " items";
    }
  }
}

}  // namespace
