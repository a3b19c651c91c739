// Items by key: counted when the keys are dense, sorted when they are sparse, the same order
// either way, ties in the items' own order.
#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
