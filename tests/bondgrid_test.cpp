// The grid finds exactly the atoms that the plain bond test over the whole table finds,
// wherever the atoms lie: packed, spread thin over a huge box, or off any grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "sort/bondgrid.hpp"
#include "sort/bondtest.hpp"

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
      std::vector<int32_t> found;
      grid.bondedto(source, found);
      std::sort(found.begin(), found.end());
      ASSERT_EQ(found, plainly(at, source, gone)) << "source " << source;
    }
    grid.remove(removed);
    gone[static_cast<size_t>(removed)] = true;
  }
}

TEST(BondGrid, FindsWhatThePlainTestFinds) {
  std::mt19937 rng(11);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const auto uniform = [&rng](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
  for (int round = 0; round < 9; ++round) {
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
    for (int i = 0; i < 20; ++i) at.add(0.5f, 0.5f, 0.5f);  // a crowd on one spot
    expectsameasplain(at, rng);
  }
}

}  // namespace
