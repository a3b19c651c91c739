// Copies of a molecule numbered alike: nauty's canonical places and the correspondence that
// carries one copy's numbers to another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "order/canonicalplaces.hpp"
#include "order/copymatch.hpp"

namespace {

SmallGraph graphof(int count, const std::vector<std::pair<int, int>>& bonds) {
  std::vector<std::vector<int>> partners(static_cast<size_t>(count));
  for (const auto& [a, b] : bonds) {
    partners[static_cast<size_t>(a)].push_back(b);
    partners[static_cast<size_t>(b)].push_back(a);
  }
  SmallGraph graph;
  for (auto& list : partners) {
    std::sort(list.begin(), list.end());
    graph.partner.insert(graph.partner.end(), list.begin(), list.end());
    graph.start.push_back(graph.partner.size());
  }
  return graph;
}

// A graph's atoms renumbered: atom a becomes renumber[a].
std::pair<SmallGraph, std::vector<uint64_t>> renumbered(int count, const std::vector<std::pair<int, int>>& bonds,
                                                        const std::vector<uint64_t>& colours,
                                                        const std::vector<int>& renumber) {
  std::vector<std::pair<int, int>> moved;
  for (const auto& [a, b] : bonds) moved.emplace_back(renumber[static_cast<size_t>(a)], renumber[static_cast<size_t>(b)]);
  std::vector<uint64_t> movedcolours(colours.size());
  for (size_t a = 0; a < colours.size(); ++a) movedcolours[static_cast<size_t>(renumber[a])] = colours[a];
  return {graphof(count, moved), movedcolours};
}

// Methylcyclohexane's carbons: a ring 0..5 with 6 on 0; the ring's mirror images tie.
const std::vector<std::pair<int, int>> kBonds{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {0, 6}};
const std::vector<uint64_t> kColours{1, 2, 3, 4, 3, 2, 5};
const std::vector<int> kRenumber{4, 0, 6, 2, 5, 3, 1};

TEST(CopyMatch, CopiesNumberedCanonicallyCorrespond) {
  const SmallGraph first = graphof(7, kBonds);
  const auto [second, colours] = renumbered(7, kBonds, kColours, kRenumber);
  const std::vector<int32_t> a = canonicalplaces(first, kColours), b = canonicalplaces(second, colours);
  // Atoms of one place are alike: same colour, and bonded where the other is bonded.
  std::vector<int> atplace(7);
  for (int v = 0; v < 7; ++v) atplace[static_cast<size_t>(b[static_cast<size_t>(v)])] = v;
  for (const auto& [x, y] : kBonds) {
    const int u = atplace[static_cast<size_t>(a[static_cast<size_t>(x)])], w = atplace[static_cast<size_t>(a[static_cast<size_t>(y)])];
    const auto list = std::vector<int>(second.partner.begin() + static_cast<std::ptrdiff_t>(second.start[static_cast<size_t>(u)]),
                                       second.partner.begin() + static_cast<std::ptrdiff_t>(second.start[static_cast<size_t>(u) + 1]));
    EXPECT_NE(std::find(list.begin(), list.end(), w), list.end()) << x << "-" << y;
    EXPECT_EQ(kColours[static_cast<size_t>(x)], colours[static_cast<size_t>(u)]);
  }
}

TEST(CopyMatch, TheCorrespondenceKeepsColoursAndBondsOrIsNotFound) {
  const SmallGraph first = graphof(7, kBonds);
  const auto [second, colours] = renumbered(7, kBonds, kColours, kRenumber);
  const auto image = matchcopy(first, kColours, second, colours);
  ASSERT_TRUE(image);
  for (const auto& [x, y] : kBonds) {
    const int u = (*image)[static_cast<size_t>(x)], w = (*image)[static_cast<size_t>(y)];
    EXPECT_TRUE(std::binary_search(second.partner.begin() + static_cast<std::ptrdiff_t>(second.start[static_cast<size_t>(u)]),
                                   second.partner.begin() + static_cast<std::ptrdiff_t>(second.start[static_cast<size_t>(u) + 1]), w));
  }
  // The same colours on a graph bonded otherwise (the methyl on the ring's 1 position) match nothing.
  std::vector<std::pair<int, int>> other = kBonds;
  other.back() = {1, 6};
  EXPECT_FALSE(matchcopy(first, kColours, graphof(7, other), kColours));
}

}  // namespace
