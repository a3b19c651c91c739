// The card number scanner: separators, signs, points, the eleventh field, ranges, precision.
#include "input/alan.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr size_t kCardLength = 80;

std::string card(std::string text) {
  text.resize(kCardLength, ' ');
  return text;
}

struct Scan {
  ScanValues values;
  int32_t count;
};

Scan scan(const std::string& text, int32_t first, int32_t last) {
  Scan result{};
  result.values.fill(99.0f);  // a scan must not keep anything of an earlier one
  result.count = 99;
  alan(result.values, result.count, first, last, text);
  return result;
}

// Exact comparison, so that -0.0 and 0.0 count as different and no rounding slips through.
void expectvalues(const Scan& got, std::vector<float> expected) {
  expected.resize(10, 0.0f);
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(std::bit_cast<uint32_t>(got.values[k]), std::bit_cast<uint32_t>(expected[k]))
        << "value " << k + 1 << " is " << got.values[k] << ", expected " << expected[k];
  }
}

struct ScanCase {
  const char* text;
  int32_t count;
  std::vector<float> values;
};

void PrintTo(const ScanCase& scancase, std::ostream* os) { *os << '"' << scancase.text << '"'; }

class AlanCardTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(AlanCardTest, ScansTheWholeCard) {
  const ScanCase& expected = GetParam();
  const Scan got = scan(card(expected.text), 1, 80);
  EXPECT_EQ(got.count, expected.count);
  expectvalues(got, expected.values);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, AlanCardTest,
    ::testing::Values(
        ScanCase{"1 0.5 -0.25 11.0 0.05", 5, {1.0f, 0.5f, -0.25f, 11.0f, 0.05f}},
        ScanCase{"0.71 10.5 12.0 9.25 90 95.5 90", 7,
                 {0.71f, 10.5f, 12.0f, 9.25f, 90.0f, 95.5f, 90.0f}},
        ScanCase{"1,2,,3", 4, {1.0f, 2.0f, 0.0f, 3.0f}},
        ScanCase{"5 ,6", 3, {5.0f, 0.0f, 6.0f}},
        ScanCase{"12-3", 2, {12.0f, 3.0f}},
        ScanCase{"1.5E-3", 2, {1.5f, -3.0f}},
        ScanCase{"-.5 3.", 2, {-0.5f, 3.0f}},
        ScanCase{"1.2.3 4", 0, {}},
        ScanCase{"7 1.2.3 4", 1, {7.0f}},
        ScanCase{"1 2 3 4 5 6 7 8 9 10 11 12", 11,
                 {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f}},
        ScanCase{"", 0, {}}));

INSTANTIATE_TEST_SUITE_P(
    SignsPointsAndSeparators, AlanCardTest,
    ::testing::Values(
        ScanCase{"-", 1, {-0.0f}},
        ScanCase{". 5", 2, {0.0f, 5.0f}},
        ScanCase{"-,4", 2, {-0.0f, 4.0f}},
        ScanCase{"--5", 2, {-0.0f, 5.0f}},
        ScanCase{"3 -", 2, {3.0f, -0.0f}},
        ScanCase{"+5 x7", 2, {5.0f, 7.0f}},
        ScanCase{"\t7\t8", 2, {7.0f, 8.0f}},
        ScanCase{"(1.5) [2]", 2, {1.5f, 2.0f}},
        ScanCase{"1.,2", 2, {1.0f, 2.0f}},
        ScanCase{"0.5+Y, -X", 3, {0.5f, 0.0f, -0.0f}},
        ScanCase{",,,,,,,,,,,", 11, {}},
        ScanCase{"1,2,3,4,5,6,7,8,9,10,", 10,
                 {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f}}));

// Each digit is taken in with two single-precision operations (times ten, plus the digit,
// each rounded), and the power of ten is built by repeated single-precision multiplication;
// correctly rounded decimals, or one rounding per digit, would differ here.
INSTANTIATE_TEST_SUITE_P(
    SinglePrecision, AlanCardTest,
    ::testing::Values(ScanCase{"66907439150", 1, {0x1.f27fd2p+35f}},
                      ScanCase{"8353.3740681", 1, {0x1.050bp+13f}},
                      ScanCase{"5704789.04", 1, {0x1.5c3152p+22f}},
                      ScanCase{"1503109.0493", 1, {0x1.6ef85p+20f}},
                      ScanCase{"0.0000000000000000000000001", 1, {0x1.ef2d0ep-84f}},
                      ScanCase{"123456789", 1, {123456792.0f}}));

TEST(AlanRangeTest, NumberEndingAtLastPositionIsDropped) {
  const Scan got = scan(card("1 2"), 1, 3);
  EXPECT_EQ(got.count, 1);
  expectvalues(got, {1.0f});
}

TEST(AlanRangeTest, ScanStartsAtFirstPosition) {
  const Scan got = scan(card("12 34"), 2, 80);
  EXPECT_EQ(got.count, 2);
  expectvalues(got, {2.0f, 34.0f});
}

TEST(AlanRangeTest, EmptyRangeFindsNothing) {
  const Scan got = scan(card("12 34"), 5, 4);
  EXPECT_EQ(got.count, 0);
  expectvalues(got, {});
}

// A lone field is read as the scanner reads it with one blank behind: the reader of every
// atom's numbers takes this way round the card.
TEST(AlanFieldTest, ReadsAFieldAsTheCardWithABlankBehindIt) {
  for (const std::string field : {"", " ", "0.5", "-0.25", "-.5", "3.", "-", "--5", "1.2.3", "7 1.2.3", "12-3",
                                  "1.5E-3", "+5", "x7", "(1.5)", "1,2", ",", " 8", "8 ", "\t7", "66907439150",
                                  "8353.3740681", "0.0000000000000000000000001", "123456789", "10.98765"}) {
    const std::string withblank = field + ' ';
    const Scan got = scan(withblank, 1, static_cast<int32_t>(withblank.size()));
    EXPECT_EQ(std::bit_cast<uint32_t>(alanfield(field)), std::bit_cast<uint32_t>(got.values[0])) << '"' << field << '"';
  }
}

}  // namespace
