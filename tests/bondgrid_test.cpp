// The grid and the bond list find exactly the atoms that the plain bond test over the whole
// table finds, wherever the atoms lie: packed, spread thin over a huge box, or off any grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "model/bondtest.hpp"
#include "sort/bondgrid.hpp"
#include "sort/bondlist.hpp"

namespace {

struct Coordinates {
  std::vector<float> x{0.0f}, y{0.0f}, z{0.0f};  // element 0 unused, as in the table
  int32_t count() const { return static_cast<int32_t>(x.size()) - 1; }
  void add(float a, float b, float c) {
    x.push_back(a);
    y.push_back(b);
    z.push_back(c);
  }
};

std::vector<int32_t> plainly(const Coordinates& at, int32_t source, const std::vector<bool>& gone) {
  std::vector<int32_t> found;
  const auto s = static_cast<size_t>(source);
  for (int32_t atom = 1; atom <= at.count(); ++atom) {
    const auto a = static_cast<size_t>(atom);
    if (!gone[a] && squareddistance(at.x[s], at.y[s], at.z[s], at.x[a], at.y[a], at.z[a]) < kBondLimit) {
      found.push_back(atom);
    }
  }
  return found;
}

// Takes atoms out one by one in random order and compares every source's finds on the way.
void expectsameasplain(const Coordinates& at, std::mt19937& rng) {
  BondGrid grid(at.x, at.y, at.z, at.count());
  std::vector<bool> gone(at.x.size(), false);
  std::vector<int32_t> order(static_cast<size_t>(at.count()));
  std::iota(order.begin(), order.end(), 1);
  std::shuffle(order.begin(), order.end(), rng);
  for (const int32_t removed : order) {
    for (int32_t source = 1; source <= at.count(); source += 3) {
      Buffer<int32_t> found;
      grid.bondedto(source, found);
      std::sort(found.begin(), found.end());
      ASSERT_EQ(std::vector<int32_t>(found.begin(), found.end()), plainly(at, source, gone))
          << "source " << source;
    }
    grid.remove(removed);
    gone[static_cast<size_t>(removed)] = true;
  }
}

// Round 0, 3, 6 packed, the others spread thin; each with pairs just inside and outside the
// bond length across cell walls, atoms off the grid and a crowd on one spot.
Coordinates testatoms(int round, std::mt19937& rng) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const auto uniform = [&rng](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
  Coordinates at;
  // Packed atoms keep the smallest cells; the others spread over boxes far too big for them.
  const float spread = round % 3 == 0 ? 5.0f : round % 3 == 1 ? 1.0e5f : 2.5e6f;
  const int pairs = round % 3 == 0 ? 150 : 40;
  for (int i = 0; i < pairs; ++i) {
    // Pairs just inside and just outside the bond length along one axis, sitting across
    // cell walls wherever they fall.
    const float a = uniform(-spread, spread), b = uniform(-spread, spread), c = uniform(-spread, spread);
    const float apart = uniform(1.9f, 2.05f);
    const int axis = i % 3;
    at.add(a, b, c);
    at.add(a + (axis == 0 ? apart : 0.0f), b + (axis == 1 ? apart : 0.0f), c + (axis == 2 ? apart : 0.0f));
  }
  at.add(2.0f, 0.0f, 0.0f);  // exactly 2.0 from the next one: not bonded
  at.add(0.0f, 0.0f, 0.0f);
  at.add(nan, 0.0f, 0.0f);
  at.add(inf, inf, 0.0f);
  at.add(1.0e7f, 0.0f, 0.0f);
  at.add(1.0e7f + 1.0f, 0.0f, 0.0f);  // bonded to the one before, both off the grid
  at.add(999999.5f, 0.0f, 0.0f);       // on the grid, bonded to one just off it
  at.add(1.0e6f, 0.0f, 0.0f);
  for (int i = 0; i < 20; ++i) at.add(0.5f, 0.5f, 0.5f);  // a crowd on one spot
  return at;
}

TEST(BondGrid, FindsWhatThePlainTestFinds) {
  std::mt19937 rng(11);
  for (int round = 0; round < 9; ++round) expectsameasplain(testatoms(round, rng), rng);
}

using Partners = std::vector<std::vector<int32_t>>;

Partners plainpartners(const Coordinates& at) {
  const std::vector<bool> none(at.x.size(), false);
  Partners partners(at.x.size());
  for (int32_t atom = 1; atom <= at.count(); ++atom) {
    partners[static_cast<size_t>(atom)] = plainly(at, atom, none);
    std::erase(partners[static_cast<size_t>(atom)], atom);
  }
  return partners;
}

Partners listed(const BondList& bonds, int32_t count) {
  Partners partners(static_cast<size_t>(count) + 1);
  for (int32_t atom = 1; atom <= count; ++atom) {
    const auto found = bonds.partners(atom);
    partners[static_cast<size_t>(atom)].assign(found.begin(), found.end());
  }
  return partners;
}

TEST(BondGrid, ListsEveryPairOnceUpToTheLimit) {
  std::mt19937 rng(12);
  for (int round = 0; round < 9; ++round) {
    const Coordinates at = testatoms(round, rng);
    const BondGrid grid(at.x, at.y, at.z, at.count());
    Buffer<int32_t> ends;
    ASSERT_TRUE(grid.allpairs(100000, ends));
    Partners partners(at.x.size());
    for (size_t e = 0; e < ends.size(); e += 2) {
      partners[static_cast<size_t>(ends[e])].push_back(ends[e + 1]);
      partners[static_cast<size_t>(ends[e + 1])].push_back(ends[e]);
    }
    for (auto& list : partners) std::sort(list.begin(), list.end());
    EXPECT_EQ(partners, plainpartners(at)) << "round " << round;
    // The crowd alone has 190 pairs.
    EXPECT_FALSE(grid.allpairs(ends.size() / 2 - 1, ends));
    EXPECT_FALSE(grid.allpairs(150, ends));
  }
}

// The lists come out ascending, and stay so for the atoms' new places after any reordering.
TEST(BondList, HoldsEveryBondInAscendingOrderAfterAnyReordering) {
  std::mt19937 rng(13);
  for (int round = 0; round < 9; ++round) {
    const Coordinates at = testatoms(round, rng);
    std::optional<BondList> bonds = BondList::find(at.x, at.y, at.z, at.count(), 100000);
    ASSERT_TRUE(bonds);
    EXPECT_EQ(listed(*bonds, at.count()), plainpartners(at));
    std::vector<int32_t> order(static_cast<size_t>(at.count()));
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), rng);
    Coordinates moved;
    for (const int32_t atom : order) {
      const auto a = static_cast<size_t>(atom);
      moved.add(at.x[a], at.y[a], at.z[a]);
    }
    bonds->renumber(order);
    EXPECT_EQ(listed(*bonds, at.count()), plainpartners(moved)) << "round " << round;
    EXPECT_FALSE(BondList::find(at.x, at.y, at.z, at.count(), 150));
  }
}

}  // namespace
