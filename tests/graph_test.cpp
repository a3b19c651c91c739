// The bond graph built from pairs: every atom's partners ascending, whatever order and
// orientation the pairs come in, so that look-ups by partner find them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "model/graph.hpp"

namespace {

// Random bonds among `atoms` atoms, each pair once, ascending and lower atom first.
std::vector<std::pair<int32_t, int32_t>> randombonds(int32_t atoms, size_t count, std::mt19937& random) {
  std::uniform_int_distribution<int32_t> pick(0, atoms - 1);
  std::vector<std::pair<int32_t, int32_t>> bonds;
  while (bonds.size() < count) {
    const int32_t a = pick(random);
    const int32_t b = pick(random);
    if (a == b) continue;
    const std::pair<int32_t, int32_t> bond{std::min(a, b), std::max(a, b)};
    if (std::find(bonds.begin(), bonds.end(), bond) == bonds.end()) bonds.push_back(bond);
  }
  std::sort(bonds.begin(), bonds.end());
  return bonds;
}

TEST(Graph, FromPairsListsEveryPartnerAscendingInAnyOrderOfThePairs) {
  std::mt19937 random(7);
  for (const int32_t atoms : {3, 6, 40}) {
    const auto sorted = randombonds(atoms, static_cast<size_t>(atoms), random);  // no more than 3 atoms can make
    auto shuffled = sorted;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    auto flipped = sorted;  // ascending, but some pairs higher atom first
    for (size_t i = 0; i < flipped.size(); i += 2) std::swap(flipped[i].first, flipped[i].second);
    const Graph reference = Graph::frompairs(atoms, sorted);
    for (int32_t a = 0; a < atoms; ++a) {
      const auto list = reference.partners(a);
      EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << "atom " << a << " of " << atoms;
      for (const int32_t b : list) EXPECT_EQ(reference.partner[static_cast<size_t>(reference.bond(a, b))], b);
    }
    for (const auto& pairs : {shuffled, flipped}) {
      const Graph graph = Graph::frompairs(atoms, pairs);
      EXPECT_EQ(graph.start, reference.start);
      EXPECT_EQ(graph.partner, reference.partner);
    }
  }
}

}  // namespace
