// The small rings of bond graphs where a bond lies on several shortest rings, so that which one
// is kept depends on the numbering: the order in which the bonds are searched must not matter,
// nor may the answers differ between the two atoms of a bond.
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

struct Found {
  std::vector<std::vector<int32_t>> rings;
  std::vector<int32_t> smallest;  // by bond entry
  bool operator==(const Found&) const = default;
};

Found found(const Graph& graph, std::span<const int32_t> order) {
  const std::vector<uint8_t> taken(static_cast<size_t>(graph.size()), 1);
  const std::vector<int32_t> branch = branchsizes(graph, taken);
  const SmallRings rings(graph, taken, branch, SmallRings::kLargest, order);
  Found made;
  for (int32_t r = 0; r < rings.count(); ++r) made.rings.emplace_back(rings.ring(r).begin(), rings.ring(r).end());
  for (size_t e = 0; e < graph.partner.size(); ++e) made.smallest.push_back(rings.smallestat(static_cast<int32_t>(e)));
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

// Either way round, across the ring's start, and not at all where the path leaves the ring.
TEST(SmallRings, FollowingGoesOnAlongARingEitherWayRound) {
  const std::vector<int32_t> ring{1, 4, 6, 9};
  struct Case {
    std::vector<int32_t> path;
    int32_t next;
  };
  const std::vector<Case> cases{{{4, 6}, 9},    {{6, 4}, 1},    {{9, 1}, 4}, {{1, 9}, 6}, {{1, 4, 6}, 9},
                                {{6, 9, 1}, 4}, {{4, 1, 9}, 6}, {{4, 9}, -1}, {{7, 1}, -1}, {{1, 4, 9}, -1}};
  for (const Case& c : cases) EXPECT_EQ(following(ring, c.path), c.next) << c.path.front() << " " << c.path[1];
}

TEST(SmallRings, EachBondKnowsItsSmallestRingFromBothAtoms) {
  const Graph graph = cage();
  const Found rings = found(graph, {});
  for (int32_t a = 0; a < graph.size(); ++a) {
    for (const int32_t b : graph.partners(a)) {
      EXPECT_EQ(rings.smallest[static_cast<size_t>(graph.bond(a, b))], rings.smallest[static_cast<size_t>(graph.bond(b, a))]);
    }
  }
  EXPECT_EQ(rings.smallest[static_cast<size_t>(graph.bond(0, 1))], 3);   // the triangle
  EXPECT_EQ(rings.smallest[static_cast<size_t>(graph.bond(5, 6))], 4);   // a face
  EXPECT_EQ(rings.smallest[static_cast<size_t>(graph.bond(9, 10))], 0);  // the chain
  EXPECT_EQ(rings.smallest[static_cast<size_t>(graph.bond(6, 9))], 0);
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
