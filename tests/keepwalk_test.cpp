// The walk on small made-up molecules in a 10 Å cubic cell, each listed in a muddled order:
// rings in sequence, entered away from their substituents, disorder sites whole, hydrogens
// behind their nearest parent, metals first, fragments by size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "keep/keepreader.hpp"
#include "keep/keepsort.hpp"

namespace {

const std::string kHead = "TITL t\nCELL 0.7 10 10 10 90 90 90\nLATT -1\nSFAC C H N O CL CU\nUNIT 1 1 1 1 1 1\n";

struct Placed {
  std::string name;
  int sfac;
  double x, y, z;  // Å
};

std::string atomline(const Placed& atom) {
  char line[96];
  std::snprintf(line, sizeof line, "%-5s %d %9.5f %9.5f %9.5f 11.0 0.05\n", atom.name.c_str(), atom.sfac,
                atom.x / 10.0 + 0.3, atom.y / 10.0 + 0.3, atom.z / 10.0 + 0.3);
  return line;
}

std::string listing(const std::vector<Placed>& atoms, const std::vector<int>& order) {
  std::string text;
  for (const int i : order) text += atomline(atoms[static_cast<size_t>(i)]);
  return text;
}

// The atom names as written.
std::string written(const std::string& text, const KeepChoices& choices = {}) {
  const std::string sorted = keepsort(text, choices).text;
  std::string names;
  for (const KeepAtom& atom : readkeep(sorted).atoms) names += (names.empty() ? "" : " ") + atom.name;
  return names;
}

// A hexagon of carbons C1..C6 of side 1.39 Å in the xy plane, C1 at +x.
std::vector<Placed> ring() {
  std::vector<Placed> atoms;
  for (int i = 0; i < 6; ++i) {
    const double angle = i * M_PI / 3.0;
    atoms.push_back({"C" + std::to_string(i + 1), 1, 1.39 * std::cos(angle), 1.39 * std::sin(angle), 0.0});
  }
  return atoms;
}

TEST(KeepWalk, TolueneReadsFromItsMethylRoundTheRing) {
  std::vector<Placed> atoms = ring();
  atoms.push_back({"C7", 1, 2.90, 0.0, 0.0});
  EXPECT_EQ(written(kHead + listing(atoms, {3, 5, 0, 6, 4, 2, 1}) + "HKLF 4\n"), "C7 C1 C2 C3 C4 C5 C6");
}

TEST(KeepWalk, ARingIsEnteredAwayFromItsSubstituentAndLeftThroughIt) {
  // o-xylene: C7 on C1, C8 on C2; from C7 the walk goes round by C6 and leaves C2 for C8.
  std::vector<Placed> atoms = ring();
  atoms.push_back({"C7", 1, 2.90, 0.0, 0.0});
  atoms.push_back({"C8", 1, 1.45, 2.51, 0.0});
  EXPECT_EQ(written(kHead + listing(atoms, {7, 2, 0, 5, 6, 1, 4, 3}) + "HKLF 4\n"), "C7 C1 C6 C5 C4 C3 C2 C8");
}

TEST(KeepWalk, ADisorderSiteIsWrittenWholeBlockByBlockWhereTheWalkReachesIt) {
  const std::vector<Placed> atoms{{"C1", 1, 0, 0, 0},       {"C2", 1, 1.5, 0, 0},     {"C3A", 1, 2.2, 1.2, 0},
                                  {"C4A", 1, 3.6, 1.4, 0}, {"C3B", 1, 2.2, -1.2, 0}, {"C4B", 1, 3.6, -1.4, 0}};
  const std::string text = kHead + "PART 2\n" + atomline(atoms[5]) + "PART 0\n" + atomline(atoms[0]) + "PART 1\n" +
                           atomline(atoms[2]) + "PART 2\n" + atomline(atoms[4]) + "PART 0\n" + atomline(atoms[1]) +
                           "PART 1\n" + atomline(atoms[3]) + "PART 0\nHKLF 4\n";
  const std::string sorted = keepsort(text).text;
  EXPECT_EQ(written(text), "C1 C2 C3A C4A C3B C4B");
  EXPECT_NE(sorted.find("C2 "), std::string::npos);
  const size_t part1 = sorted.find("PART 1\n" + atomline(atoms[2]) + atomline(atoms[3]));
  EXPECT_NE(part1, std::string::npos) << sorted;
  EXPECT_NE(sorted.find("PART 2\n" + atomline(atoms[4]) + atomline(atoms[5]), part1), std::string::npos) << sorted;
}

TEST(KeepWalk, AHydrogenFollowsTheNearestAtomItIsBondedTo) {
  // H1 is 0.98 Å from O1 and 1.45 Å from O2: within bond reach of both.
  const std::vector<Placed> atoms{{"O1", 4, 0, 0, 0}, {"O2", 4, 2.43, 0, 0}, {"H1", 2, 0.98, 0, 0}};
  EXPECT_EQ(written(kHead + listing(atoms, {1, 0, 2}) + "HKLF 4\n"), "O1 H1 O2");
}

TEST(KeepWalk, AComplexStartsAtItsHeaviestMetal) {
  const std::vector<Placed> atoms{{"CL1", 5, 2.25, 0, 0}, {"N1", 4, -2.0, 0, 0}, {"CU1", 6, 0, 0, 0},
                                  {"C1", 1, -3.45, 0, 0}};
  EXPECT_EQ(written(kHead + listing(atoms, {0, 1, 3, 2}) + "HKLF 4\n"), "CU1 CL1 N1 C1");
}

TEST(KeepWalk, FragmentsComeLargestFirstOrAsListedWhenAsked) {
  const std::vector<Placed> atoms{{"O1", 4, 5, 5, 5}, {"C1", 1, 0, 0, 0}, {"C2", 1, 1.5, 0, 0}, {"C3", 1, 2.2, 1.2, 0}};
  const std::string text = kHead + listing(atoms, {0, 1, 2, 3}) + "HKLF 4\n";
  EXPECT_EQ(written(text), "C1 C2 C3 O1");
  EXPECT_EQ(written(text, KeepChoices{{}, true}), "O1 C1 C2 C3");
}

TEST(KeepWalk, ANamedStartAtomBeginsItsFragment) {
  const std::vector<Placed> atoms{{"C1", 1, 0, 0, 0}, {"C2", 1, 1.5, 0, 0}, {"C3", 1, 2.2, 1.2, 0}};
  const std::string text = kHead + listing(atoms, {0, 1, 2}) + "HKLF 4\n";
  EXPECT_EQ(written(text, KeepChoices{{"c2"}, false}), "C2 C1 C3");
  const KeepResult kept = keepsort(text, KeepChoices{{"C9"}, false});
  EXPECT_EQ(kept.warnings, std::vector<std::string>{"no atom is named C9"});
}

}  // namespace
