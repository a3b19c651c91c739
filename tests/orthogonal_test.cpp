// Cell geometry: matrix values, the mode table, the no-cell exit and non-finite cells.
#include "model/orthogonal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/blocks.hpp"

namespace {

// Edge lengths in Angstrom and angles in degrees, in the order of a CELL line.
struct Cell {
  float a, b, c, alpha, beta, gamma;
};

using Point = std::array<float, 3>;

// Equal edges and right angles give results that can be checked by eye.
constexpr Cell kCubic{10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
// Only beta is oblique, so the expected values follow from the sine and cosine of 100 degrees.
constexpr Cell kMonoclinic{10.0f, 12.0f, 15.0f, 90.0f, 100.0f, 90.0f};
// No angle is right and no two edges are equal, so every element on and above the diagonal is
// distinct and a mixed-up axis or angle shows.
constexpr Cell kTriclinic{5.2f, 25.7f, 8.9f, 110.5f, 97.3f, 63.1f};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Writes only the six input values of the global block. The reciprocal constants keep what they
// held, which lets the tests see whether orthogonal() wrote them.
void setcell(const Cell& cell) {
  clc.cella = cell.a;
  clc.cellb = cell.b;
  clc.cellc = cell.c;
  clc.alpha = cell.alpha;
  clc.beta = cell.beta;
  clc.gamma = cell.gamma;
}

// The atom table counts from 1 and the vector from 0, hence p - 1 below. Setting natom also fixes
// how many atoms points() reads back.
void setpoints(const std::vector<Point>& points) {
  par.natom = static_cast<int32_t>(points.size());
  for (int32_t p = 1; p <= par.natom; ++p) {
    const Point& point = points[static_cast<size_t>(p - 1)];
    par.x[p] = point[0];
    par.y[p] = point[1];
    par.z[p] = point[2];
  }
}

Point pointat(int32_t p) { return {par.x[p], par.y[p], par.z[p]}; }

std::vector<Point> points() {
  std::vector<Point> result;
  for (int32_t p = 1; p <= par.natom; ++p) result.push_back(pointat(p));
  return result;
}

// Takes row and column counted from 1, as in a printed matrix: amat(1, 3) reads mx.amat[0][2].
float amat(int32_t i, int32_t j) { return mx.amat[i - 1][j - 1]; }

// Fills everything orthogonal may write with values that no computation gives.
void fillsentinels() {
  // A value that is skipped stays 7 and so fails any test that expects a zero or a computed number
  // there.
  clc.astar = clc.bstar = clc.cstar = 7.0f;
  clc.cosalphastar = clc.cosbetastar = clc.cosgammastar = 7.0f;
  for (auto& row : mx.amat) row.fill(7.0f);
}

// Compares bytes instead of using ==, so a NaN equals an identical NaN, while 0.0 and -0.0 count
// as different.
bool samebits(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

// The sizes are compared first, so memcmp cannot read past the shorter vector. T must be a plain
// value type without padding, since raw bytes are compared.
template <class T>
bool samebits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && samebits(a.data(), b.data(), a.size() * sizeof(T));
}

// The columns are vectors, so comparing the bytes of Par itself would compare their pointers and
// not their contents. Each column is therefore named here, and one that is added to Par has to be
// added here to be checked.
bool samebits(const Par& a, const Par& b) {
  return a.natom == b.natom && samebits(a.sof, b.sof) && samebits(a.x, b.x) && samebits(a.y, b.y) &&
         samebits(a.z, b.z) && samebits(a.uiso, b.uiso) && samebits(a.isfac, b.isfac) &&
         samebits(a.ifrag, b.ifrag);
}

// The cell, the matrix and the atom table are globals shared by all tests. Resetting them before
// each test keeps the results independent of the order in which tests run.
class OrthogonalTest : public ::testing::Test {
 protected:
  void SetUp() override { initialblocks(); }
};

// Ninety degrees has no exact counterpart in radians, so its cosine comes out near 1.2168e-8
// instead of 0, and an edge of 10 turns that into 1.2168e-7. The test pins these residues:
// rounding them to a clean zero inside orthogonal() would fail here.
TEST_F(OrthogonalTest, RightAnglesGiveTinyNonZeroCosines) {
  setcell(kCubic);
  setpoints({{0.5f, 0.5f, 0.5f}});
  orthogonal(1);

  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(amat(i, i), 10.0f) << i;
    for (int32_t j = 1; j < i; ++j) EXPECT_EQ(amat(i, j), 0.0f) << i << "," << j;
  }
  EXPECT_FLOAT_EQ(amat(1, 2), 1.2167965e-7f);
  EXPECT_FLOAT_EQ(amat(1, 3), 1.2167965e-7f);
  EXPECT_FLOAT_EQ(amat(2, 3), 1.2167965e-7f);
  EXPECT_FLOAT_EQ(clc.cosalphastar, -1.2167964e-8f);
  EXPECT_FLOAT_EQ(clc.cosbetastar, -1.2167964e-8f);
  EXPECT_FLOAT_EQ(clc.cosgammastar, -1.2167964e-8f);
  EXPECT_FLOAT_EQ(clc.astar, 0.1f);
  EXPECT_FLOAT_EQ(clc.bstar, 0.1f);
  EXPECT_FLOAT_EQ(clc.cstar, 0.1f);
  // Exact equality holds because the residues add about 1e-7 to 5.0, less than half the gap
  // between neighbouring floats there.
  EXPECT_EQ(pointat(1), (Point{5.0f, 5.0f, 5.0f}));
}

// The values follow from beta = 100 degrees: element (1,3) is 15 cos 100 = -2.6047, (3,3) is 15
// sin 100 = 14.772, and astar is 1 / (10 sin 100) = 0.10154.
TEST_F(OrthogonalTest, MonoclinicCellMatrixAndReciprocalConstants) {
  setcell(kMonoclinic);
  setpoints({{0.5f, 0.5f, 0.5f}});
  orthogonal(1);

  EXPECT_FLOAT_EQ(amat(1, 1), 10.0f);
  // This is 12 times the leftover cosine of a right angle, about 1.2168e-8.
  EXPECT_NEAR(amat(1, 2), 1.46e-7f, 0.01e-7f);
  EXPECT_FLOAT_EQ(amat(1, 3), -2.6047225f);
  EXPECT_EQ(amat(2, 1), 0.0f);
  EXPECT_FLOAT_EQ(amat(2, 2), 12.0f);
  EXPECT_NEAR(amat(2, 3), 2.14e-7f, 0.01e-7f);
  EXPECT_EQ(amat(3, 1), 0.0f);
  EXPECT_EQ(amat(3, 2), 0.0f);
  EXPECT_FLOAT_EQ(amat(3, 3), 14.772116f);
  EXPECT_FLOAT_EQ(clc.cosbetastar, 0.17364816f);
  EXPECT_FLOAT_EQ(clc.bstar, 0.083333336f);
  EXPECT_FLOAT_EQ(clc.astar, 0.10154266f);
  EXPECT_FLOAT_EQ(clc.cstar, 0.067695111f);

  const Point cartesian = pointat(1);
  // The a edge contributes 0.5 * 10 and the oblique c edge takes away half of 2.6047; the leftover
  // from b vanishes in rounding.
  EXPECT_FLOAT_EQ(cartesian[0], 5.0f - 2.6047225f / 2.0f);
  EXPECT_FLOAT_EQ(cartesian[1], 6.0f);
  EXPECT_FLOAT_EQ(cartesian[2], 14.772116f / 2.0f);
}

// Reference values worked out step by step in single precision, apart from the cosines and
// roots in double; they pin the rounding of every stored result, down to the sign of zeros.
TEST_F(OrthogonalTest, TriclinicCellToTheBit) {
  // Nine significant digits identify a float uniquely, so the literals below can be compared with
  // EXPECT_EQ. Reordering the arithmetic in orthogonal() may change a last bit and fail here even
  // if the result is as accurate.
  setcell(kTriclinic);
  setpoints({{0.1234f, 0.5678f, 0.9012f}});
  orthogonal(1);

  using Rows = std::array<std::array<float, 3>, 3>;
  EXPECT_EQ(mx.amat, (Rows{{{5.19999981f, 11.627573f, -1.13087535f},
                           {0.0f, 22.9191952f, -2.92128897f},
                           {0.0f, 0.0f, 8.33049679f}}}));
  EXPECT_EQ(clc.cosalphastar, 0.330917001f);
  EXPECT_EQ(clc.cosbetastar, -0.0375679582f);
  EXPECT_EQ(clc.cosgammastar, -0.439074993f);
  EXPECT_EQ(clc.astar, 0.215792879f);
  EXPECT_EQ(clc.bstar, 0.0462365225f);
  EXPECT_EQ(clc.cstar, 0.120040849f);
  EXPECT_EQ(pointat(1), (Point{6.22467041f, 10.3808527f, 7.5074439f}));

  // Works on the Cartesian coordinates the first call left in the table, so the order of the two
  // calls matters. The result differs from the starting point in the last digits: 0.1234 returns
  // as 0.123399936.
  orthogonal(2);
  EXPECT_EQ(mx.amat, (Rows{{{0.192307696f, -0.0975632742f, -0.00810690038f},
                           {0.0f, 0.0436315462f, 0.0153004518f},
                           {0.0f, 0.0f, 0.120040856f}}}));
  // EXPECT_EQ treats -0.0 and 0.0 as equal, so the matrix comparison above cannot see the signs of
  // the zeros below the diagonal.
  EXPECT_TRUE(std::signbit(amat(2, 1)));
  EXPECT_FALSE(std::signbit(amat(3, 1)));
  EXPECT_TRUE(std::signbit(amat(3, 2)));
  EXPECT_EQ(pointat(1), (Point{0.123399936f, 0.567799926f, 0.901199996f}));
}

// The matrix holds only sentinels before the call, so a correct inverse cannot come from inverting
// what was stored. The diagonal is 1/10, and the element next to it is -1.2168e-7 / (10 * 10) =
// -1.2168e-9.
TEST_F(OrthogonalTest, InvertingModesRebuildTheMatrixFromTheCell) {
  setcell(kCubic);
  fillsentinels();
  orthogonal(-2);

  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(amat(i, i), 0.1f) << i;
    for (int32_t j = 1; j < i; ++j) EXPECT_EQ(amat(i, j), 0.0f) << i << "," << j;
  }
  EXPECT_FLOAT_EQ(amat(1, 2), -1.2167965e-9f);
  EXPECT_FLOAT_EQ(amat(2, 3), -1.2167965e-9f);
}

// Lengths that add up to 3.0 or less mean no cell was read: nothing at all is written.
TEST_F(OrthogonalTest, NoCellLeavesEverythingAsItWas) {
  // The first two sums are exactly 3.0, the limit itself, with right and with oblique angles; the
  // third is negative.
  const std::array<Cell, 3> cells{Cell{1.0f, 1.0f, 1.0f, 90.0f, 90.0f, 90.0f},
                                  Cell{1.5f, 1.0f, 0.5f, 80.0f, 95.0f, 120.0f},
                                  Cell{-1.0f, -1.0f, -1.0f, 90.0f, 90.0f, 90.0f}};
  for (const Cell& cell : cells) {
    for (const int32_t mode : {1, 2, 0, -1, -2}) {
      initialblocks();
      setcell(cell);
      setpoints({{0.1f, 0.2f, 0.3f}, {-0.5f, 0.25f, 0.75f}});
      fillsentinels();
      // The snapshots are taken after the sentinels are in place and directly before the call, so
      // any write at all shows up as a difference, even one that stores a plausible value.
      const Clc clcbefore = clc;
      const Mx mxbefore = mx;
      const Par parbefore = par;

      orthogonal(mode);

      SCOPED_TRACE(testing::Message() << "cell " << cell.a << " mode " << mode);
      EXPECT_TRUE(samebits(&clc, &clcbefore, sizeof clc));
      EXPECT_TRUE(samebits(&mx, &mxbefore, sizeof mx));
      EXPECT_TRUE(samebits(par, parbefore));
    }
  }
}

TEST_F(OrthogonalTest, LengthSumThatIsNotANumberStillComputes) {
  setcell({kNaN, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
  setpoints({{0.5f, 0.5f, 0.5f}});
  fillsentinels();
  orthogonal(1);

  EXPECT_FLOAT_EQ(clc.cosalphastar, -1.2167964e-8f);
  EXPECT_TRUE(std::isnan(clc.astar));
  EXPECT_TRUE(std::isnan(amat(1, 1)));
  EXPECT_TRUE(std::isnan(par.x[1]));
}

enum class Matrix { kOrthogonalisation, kInverse };
enum class Coordinates { kUnchanged, kToCartesian, kToFractional };

// The mode decides two things independently: which matrix is left in mx and what happens to the
// coordinates.
struct ModeCase {
  int32_t mode;
  Matrix matrix;
  Coordinates coordinates;
};

class OrthogonalModeTest : public ::testing::TestWithParam<ModeCase> {
 protected:
  // Includes negative values and values above 1, which must be converted like any others and not
  // be moved into the cell.
  static constexpr std::array<Point, 3> kStart{
      Point{0.1234f, 0.5678f, 0.9012f}, Point{-0.25f, 0.75f, 0.33333f}, Point{1.5f, -2.25f, 3.0f}};

  // Holds copies, because the next run overwrites the global blocks.
  struct Outcome {
    Mx mx;
    std::vector<Point> points;
  };

  // What a call with mode leaves behind, starting from a fresh table and a stale matrix.
  static Outcome run(int32_t mode) {
    // The reset has to come first, since it would otherwise wipe the cell and the points set after
    // it.
    initialblocks();
    setcell(kTriclinic);
    setpoints({kStart.begin(), kStart.end()});
    fillsentinels();
    orthogonal(mode);
    return {mx, points()};
  }
};

TEST_P(OrthogonalModeTest, MatrixAndCoordinatesFollowTheMode) {
  const ModeCase& c = GetParam();
  // Modes 1 and 2 supply the reference results for the other modes; their own numbers are pinned
  // by the triclinic test. Both start from kStart, so `back` is the inverse applied to the
  // original values and not a round trip.
  const Outcome forward = run(1);
  const Outcome back = run(2);
  const Outcome outcome = run(c.mode);

  const Mx& expectedmatrix = c.matrix == Matrix::kOrthogonalisation ? forward.mx : back.mx;
  EXPECT_TRUE(samebits(&outcome.mx.amat, &expectedmatrix.amat, sizeof mx.amat));

  const std::vector<Point> expectedpoints =
      c.coordinates == Coordinates::kToCartesian    ? forward.points
      : c.coordinates == Coordinates::kToFractional ? back.points
                                                    : std::vector<Point>(kStart.begin(), kStart.end());
  EXPECT_EQ(outcome.points, expectedpoints);
}

// Only 1 and -1 leave the orthogonalisation matrix; every other mode in the table leaves the
// inverse. Negative modes do not touch the coordinates, and 0 behaves like 2. The smallest int32_t
// has no positive counterpart, so taking the absolute value of the mode would overflow there.
INSTANTIATE_TEST_SUITE_P(
    Modes, OrthogonalModeTest,
    ::testing::Values(ModeCase{1, Matrix::kOrthogonalisation, Coordinates::kToCartesian},
                      ModeCase{-1, Matrix::kOrthogonalisation, Coordinates::kUnchanged},
                      ModeCase{0, Matrix::kInverse, Coordinates::kToFractional},
                      ModeCase{2, Matrix::kInverse, Coordinates::kToFractional},
                      ModeCase{7, Matrix::kInverse, Coordinates::kToFractional},
                      ModeCase{std::numeric_limits<int32_t>::max(), Matrix::kInverse,
                               Coordinates::kToFractional},
                      ModeCase{-2, Matrix::kInverse, Coordinates::kUnchanged},
                      ModeCase{-9, Matrix::kInverse, Coordinates::kUnchanged},
                      ModeCase{std::numeric_limits<int32_t>::min(), Matrix::kInverse,
                               Coordinates::kUnchanged}),
    [](const auto& testinfo) {
      // Test names may not contain a minus sign, so mode -9 becomes mode_m9.
      std::string name = "mode_" + std::to_string(testinfo.param.mode);
      std::replace(name.begin(), name.end(), '-', 'm');
      return name;
    });

TEST_F(OrthogonalTest, ForwardAndBackReturnTheCoordinatesWithinAFewUlps) {
  const std::vector<Point> start{{0.1234f, 0.5678f, 0.9012f}, {-0.25f, 0.75f, 0.33333f},
                                 {1.5f, -2.25f, 0.0123f},     {0.01f, 0.02f, 0.98f},
                                 {0.5f, 0.5f, 0.5f},          {-3.75f, 0.125f, 2.5f}};
  for (const Cell& cell : {kMonoclinic, kTriclinic, Cell{7.5f, 9.1f, 11.3f, 75.0f, 85.0f, 95.0f}}) {
    initialblocks();
    setcell(cell);
    setpoints(start);
    orthogonal(1);
    // Without this check an orthogonal() that did nothing in either mode would pass the round
    // trip.
    ASSERT_NE(points(), start) << "mode 1 converts";
    orthogonal(2);

    for (size_t p = 0; p < start.size(); ++p) {
      // Errors scale with the largest component, which dominates the Cartesian values.
      float largest = 0.0f;
      // For the point 1.5, -2.25, 0.0123 the largest size is 2.25, where neighbouring floats are
      // about 2.4e-7 apart. All three components may then be off by 8 times that, about 1.9e-6; a
      // limit taken from 0.0123 itself would be far too strict.
      for (const float value : start[p]) largest = std::max(largest, std::fabs(value));
      const float ulp = std::nextafter(largest, kInfinity) - largest;
      const Point back = pointat(static_cast<int32_t>(p + 1));
      for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(back[k], start[p][k], 8.0f * ulp) << "cell a " << cell.a << " point " << p;
      }
    }
  }
}

// A cell that passes the length check but has no finite reciprocal axis a, and the mode to try it
// with.
struct NonFiniteCase {
  const char* what;
  Cell cell;
  int32_t mode;
  bool astarnan;  // else infinite
};

class OrthogonalNonFiniteTest : public ::testing::TestWithParam<NonFiniteCase> {};

TEST_P(OrthogonalNonFiniteTest, ValuesPassThroughToTheCoordinates) {
  const NonFiniteCase& c = GetParam();
  initialblocks();
  setcell(c.cell);
  setpoints({{0.1f, 0.2f, 0.3f}, {0.6f, 0.7f, 0.8f}});
  orthogonal(c.mode);

  EXPECT_EQ(std::isnan(clc.astar), c.astarnan);
  // Needed beside the line above, which a finite astar would satisfy wherever an infinite one is
  // expected.
  EXPECT_FALSE(std::isfinite(clc.astar));
  for (int32_t p = 1; p <= par.natom; ++p) {
    const Point point = pointat(p);
    // One component that is not finite is enough, because the zeros of the matrix can leave others
    // unaffected.
    EXPECT_TRUE(std::any_of(point.begin(), point.end(), [](float v) { return !std::isfinite(v); }))
        << "atom " << p;
  }
}

// Every sum of lengths is above 3.0, so none of these takes the no-cell exit. A zero edge gives
// 1/0, hence infinity. In the last cell alpha and beta together are smaller than gamma, so the
// axes cannot meet: the usual formula gives a cosine of about -6.46 for the reciprocal alpha, and
// the root for its sine is NaN.
INSTANTIATE_TEST_SUITE_P(
    Cells, OrthogonalNonFiniteTest,
    ::testing::Values(
        NonFiniteCase{"zero angle", {10.0f, 10.0f, 10.0f, 0.0f, 90.0f, 90.0f}, 2, true},
        NonFiniteCase{"straight angle", {10.0f, 10.0f, 10.0f, 90.0f, 180.0f, 90.0f}, 2, true},
        NonFiniteCase{"zero length", {0.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f}, 2, false},
        NonFiniteCase{"no such cell", {10.0f, 10.0f, 10.0f, 30.0f, 30.0f, 150.0f}, 1, true}),
    [](const auto& testinfo) {
      std::string name = testinfo.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

}  // namespace
