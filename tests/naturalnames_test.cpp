// Names in the order a crystallographer reads them, and the key that sorts as that order does.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/naturalnames.hpp"

namespace {

// Each pair: the first comes before the second.
const std::vector<std::pair<std::string, std::string>> kBefore{
    {"IN9", "IN10"},   {"C2", "C12"},     {"C1", "C1A"},     {"C9A", "C10"},  {"C1", "CL1"},
    {"C1'", "C1A"},    {"C", "C0"},       {"C1", "C01A"},    {"N1", "N1'"},   {"H12B", "H12C"},
    {"AL2", "AL10"},   {"C01", "C1"},     {"ABCD1", "ABCDE"}, {"C99999999", "CA"}, {"X1Y2", "X1Y10"},
};

TEST(NaturalNames, NumbersCompareAsNumbers) {
  for (const auto& [first, second] : kBefore) {
    EXPECT_TRUE(naturalless(first, second)) << first << " before " << second;
    EXPECT_FALSE(naturalless(second, first)) << first << " before " << second;
  }
  EXPECT_FALSE(naturalless("C1", "C1"));
}

// The key never contradicts the order: where two keys differ, they sort as the names do.
TEST(NaturalNames, TheKeyNeverContradictsTheOrder) {
  std::vector<std::string> names;
  for (const auto& [first, second] : kBefore) {
    names.push_back(first);
    names.push_back(second);
  }
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      if (naturalkey(a) < naturalkey(b)) {
        EXPECT_TRUE(naturalless(a, b)) << a << " " << b;
      }
    }
  }
  EXPECT_LT(naturalkey("IN9"), naturalkey("IN10"));
  EXPECT_EQ(naturalkey("C1"), naturalkey("C01"));  // told apart by the whole name
}

}  // namespace
