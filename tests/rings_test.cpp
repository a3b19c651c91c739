// The small rings of bond graphs where a bond lies on several shortest rings, so that which one
// is kept depends on the numbering: the order in which the bonds are searched must not matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "order/nearorder.hpp"
#include "sort/branches.hpp"
#include "sort/rings.hpp"

namespace {

Graph graphof(int32_t atoms, const std::vector<std::pair<int32_t, int32_t>>& bonds) {
  return Graph::frompairs(atoms, bonds);
}

// A cube (every face a 4-ring, every bond on two), with a triangle fused on one edge and a
// chain hanging from a corner.
Graph cage() {
  std::vector<std::pair<int32_t, int32_t>> bonds{{0, 1}, {1, 2}, {2, 3}, {0, 3}, {4, 5}, {5, 6}, {6, 7}, {4, 7},
                                                 {0, 4}, {1, 5}, {2, 6}, {3, 7}, {0, 8}, {1, 8}, {6, 9}, {9, 10}};
  return graphof(11, bonds);
}

// Naphthalene's carbons numbered at random: the shared bond lies on both 6-rings.
Graph naphthalene() {
  std::vector<std::pair<int32_t, int32_t>> bonds{{7, 2}, {2, 9}, {9, 0}, {0, 5}, {5, 3}, {3, 7},
                                                 {5, 1}, {1, 8}, {8, 6}, {6, 4}, {4, 3}};
  return graphof(10, bonds);
}

using Found = std::vector<std::vector<int32_t>>;  // each ring from its lowest atom

Found found(const Graph& graph, std::span<const int32_t> order) {
  const std::vector<uint8_t> taken(static_cast<size_t>(graph.size()), 1);
  const std::vector<int32_t> branch = branchsizes(graph, taken);
  const SmallRings rings(graph, taken, branch, SmallRings::kLargest, order);
  Found made;
  for (int32_t r = 0; r < rings.count(); ++r) made.emplace_back(rings.ring(r).begin(), rings.ring(r).end());
  return made;
}

TEST(SmallRings, TheOrderOfTheSearchChangesNoRingFound) {
  for (const Graph& graph : {cage(), naphthalene()}) {
    const Found bynumber = found(graph, {});
    std::vector<int32_t> order(static_cast<size_t>(graph.size()));
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 shuffle(7);
    for (int round = 0; round < 5; ++round) {
      std::shuffle(order.begin(), order.end(), shuffle);
      EXPECT_EQ(found(graph, order), bynumber);
    }
  }
}

// Each ring once, from its lowest atom towards its lower neighbour: the triangle on the cube's
// edge and one shortest ring for each other bond, the search going to lower atoms first (so
// the face 4-5-6-7, each of whose bonds has a face through lower atoms, is not kept); none
// through the hanging chain.
TEST(SmallRings, EachRingOnceFromItsLowestAtom) {
  const Found rings = found(cage(), {});
  const Found expected{{0, 1, 2, 3}, {0, 1, 5, 4}, {0, 1, 8}, {0, 3, 7, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}};
  EXPECT_EQ(rings, expected);
}

TEST(NearOrder, NamesEveryAtomOnceWhereverItStands) {
  OrderModel model;
  const float nowhere = std::numeric_limits<float>::quiet_NaN();
  const float far = std::numeric_limits<float>::max();
  for (const std::array<float, 3> place : std::vector<std::array<float, 3>>{
           {9.0f, 0.0f, 0.0f}, {nowhere, 1.0f, 1.0f}, {0.5f, 0.0f, 0.0f}, {far, -far, far},
           {-std::numeric_limits<float>::infinity(), 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}) {
    OrderAtom atom;
    atom.position = place;
    model.atoms.push_back(atom);
  }
  std::vector<int32_t> order = nearorder(model);
  // The two atoms within one cell of 4 Å stand together, in their own order.
  const auto near = std::find(order.begin(), order.end(), 2);
  ASSERT_NE(near + 1, order.end());
  EXPECT_EQ(*(near + 1), 5);
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
