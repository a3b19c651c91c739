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
#include "quality/orderquality.hpp"

namespace {

const std::string kHead =
    "TITL t\nCELL 0.7 10 10 10 90 90 90\nLATT -1\nSFAC C H N O CL CU F B TI AL NA P\nUNIT 1 1 1 1 1 1 1 1 1 1 1 1\n";
constexpr int kF = 7, kB = 8, kTi = 9, kAl = 10, kNa = 11, kP = 12;

struct Placed {
  std::string name;
  int sfac;
  double x, y, z;  // Å
};

std::string atomline(const Placed& atom, double occupancy = 11.0, double cell = 10.0, double shift = 0.3) {
  char line[96];
  std::snprintf(line, sizeof line, "%-5s %d %9.5f %9.5f %9.5f %5.2f 0.05\n", atom.name.c_str(), atom.sfac,
                atom.x / cell + shift, atom.y / cell + shift, atom.z / cell + shift, occupancy);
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

TEST(KeepWalk, TolueneReadsRoundTheRingFromTheMethylsCarbon) {
  // The methyl group is the farthest atom, but an end atom on a ring makes a poor start.
  std::vector<Placed> atoms = ring();
  atoms.push_back({"C7", 1, 2.90, 0.0, 0.0});
  EXPECT_EQ(written(kHead + listing(atoms, {3, 5, 0, 6, 4, 2, 1}) + "HKLF 4\n"), "C1 C2 C3 C4 C5 C6 C7");
}

TEST(KeepWalk, ARingIsEnteredAwayFromItsSubstituentAndLeftThroughIt) {
  // 1-ethyl-2-methylbenzene: from the ethyl's end the walk goes round by C6 and leaves C2 for C8.
  std::vector<Placed> atoms = ring();
  atoms.push_back({"C7", 1, 2.90, 0.0, 0.0});
  atoms.push_back({"C8", 1, 1.45, 2.51, 0.0});
  atoms.push_back({"C9", 1, 3.65, -1.30, 0.0});
  EXPECT_EQ(written(kHead + listing(atoms, {7, 2, 8, 0, 5, 6, 1, 4, 3}) + "HKLF 4\n"), "C9 C7 C1 C6 C5 C4 C3 C2 C8");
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
  EXPECT_EQ(kept.warnings, (std::vector<Warning>{{0, "no atom is named C9"}}));
}

// The end atoms of a ring's atoms follow the ring once it closes, in the order of their atoms.
TEST(KeepOrderRules, EndAtomsOfARingFollowItOnceItCloses) {
  // Pentafluorotoluene: C7 on C6, F1 to F5 on C1 to C5; the ring starts at the methyl's carbon.
  std::vector<Placed> atoms = ring();
  atoms.push_back({"C7", 1, 2.90 * 0.5, -2.90 * 0.866, 0.0});
  for (int i = 0; i < 5; ++i) {
    const double angle = i * M_PI / 3.0;
    atoms.push_back({"F" + std::to_string(i + 1), kF, 2.74 * std::cos(angle), 2.74 * std::sin(angle), 0.0});
  }
  EXPECT_EQ(written(kHead + listing(atoms, {9, 3, 11, 0, 6, 8, 5, 1, 10, 4, 2, 7}) + "HKLF 4\n"),
            "C6 C1 C2 C3 C4 C5 C7 F1 F2 F3 F4 F5");
}

TEST(KeepOrderRules, EndAtomsOnAChainFollowTheirAtom) {
  // F3C-CH2-C(=O)-CH3, a zigzag in the xy plane: the methyl hangs on a branching atom, which
  // starts.
  const std::vector<Placed> atoms{{"C1", 1, 0, 0, 0},         {"F1", kF, -0.45, 1.27, 0},  {"F2", kF, -0.45, -0.64, 1.1},
                                  {"F3", kF, -0.45, -0.64, -1.1}, {"C2", 1, 1.5, 0, 0},     {"C3", 1, 2.25, 1.3, 0},
                                  {"O1", 4, 1.65, 2.35, 0},    {"C4", 1, 3.75, 1.3, 0}};
  EXPECT_EQ(written(kHead + listing(atoms, {6, 3, 0, 7, 1, 5, 2, 4}) + "HKLF 4\n"), "C3 O1 C4 C2 C1 F1 F2 F3");
}

TEST(KeepOrderRules, TheBlocksOfASiteAreWrittenInMatchingOrder) {
  // A cyclopentyl ring on C1 whose four far atoms are disordered; part 2 is listed the other
  // way round and lies a little rotated. The methyl C6 hangs on a ring atom, which starts.
  std::vector<Placed> atoms{{"C1", 1, 0, 0, 0}, {"C6", 1, -1.5, 0, 0}};
  for (int i = 1; i < 5; ++i) {
    const double angle = i * 2.0 * M_PI / 5.0;
    const double wobble = 0.25;
    atoms.push_back({"C" + std::to_string(i + 1) + "A", 1, 1.21 - 1.21 * std::cos(angle), 1.21 * std::sin(angle), 0.1});
    atoms.push_back({"C" + std::to_string(i + 1) + "B", 1, 1.21 - 1.21 * std::cos(angle), 1.21 * std::sin(angle), -0.1 - wobble});
  }
  std::string text = kHead + atomline(atoms[0]) + atomline(atoms[1]) + "PART 1\n";
  for (const size_t a : {2, 4, 6, 8}) text += atomline(atoms[a]);
  text += "PART 2\n";
  for (const size_t a : {9, 7, 5, 3}) text += atomline(atoms[a]);
  EXPECT_EQ(written(text + "PART 0\nHKLF 4\n"), "C1 C2A C3A C4A C5A C2B C3B C4B C5B C6");
}

TEST(KeepOrderRules, ResiduesOfAClassAreWrittenInTheOrderOfTheLowest) {
  // Two ethanols; the second leans so that its walk would start at the other end.
  const std::string text = kHead + "RESI 1 ETH\n" + atomline({"O1", 4, 0, 0, 0}) + atomline({"C1", 1, 1.43, 0, 0}) +
                           atomline({"C2", 1, 2.0, 1.35, 0}) + "RESI 2 ETH\n" + atomline({"C2", 1, 0, 5, 0}) +
                           atomline({"C1", 1, 1.5, 5, 0}) + atomline({"O1", 4, 2.2, 6.25, 0}) + "RESI 0\nHKLF 4\n";
  const std::string sorted = written(text);
  EXPECT_EQ(sorted.substr(0, 8), sorted.substr(9, 8)) << sorted;
}

TEST(KeepOrderRules, AStarStartsAtItsCentre) {
  // BF4 and ClO4: tetrahedra whose corners lie farther from the centre than the centre itself.
  std::vector<Placed> atoms{{"B1", kB, 0, 0, 0}, {"CL1", 5, 5, 0, 0}};
  const double corners[4][3] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
  for (int i = 0; i < 4; ++i) {
    const double f = 1.38 / std::sqrt(3.0), o = 1.44 / std::sqrt(3.0);
    atoms.push_back({"F" + std::to_string(i + 1), kF, f * corners[i][0], f * corners[i][1], f * corners[i][2]});
    atoms.push_back({"O" + std::to_string(i + 1), 4, 5 + o * corners[i][0], o * corners[i][1], o * corners[i][2]});
  }
  EXPECT_EQ(written(kHead + listing(atoms, {4, 2, 0, 6, 8, 3, 9, 1, 5, 7}) + "HKLF 4\n"),
            "CL1 O1 O2 O3 O4 B1 F1 F2 F3 F4");
}

TEST(KeepOrderRules, AFragmentStartsInPartZeroAndOnTheMajorComponent) {
  // A butylammonium whose end is disordered: the farthest atoms are in parts 1 and 2.
  const std::vector<Placed> atoms{{"N1", 3, 0, 0, 0},     {"C1", 1, 1.5, 0, 0},     {"C2", 1, 2.2, 1.3, 0},
                                  {"C3A", 1, 3.7, 1.3, 0.2}, {"C4A", 1, 4.4, 2.6, 0.2}, {"C3B", 1, 3.7, 1.3, -0.2},
                                  {"C4B", 1, 4.4, 2.6, -0.6}};
  const std::string text = kHead + "PART 1\n" + atomline(atoms[4]) + atomline(atoms[3]) + "PART 2\n" +
                           atomline(atoms[6]) + atomline(atoms[5]) + "PART 0\n" + listing(atoms, {2, 0, 1}) + "HKLF 4\n";
  EXPECT_EQ(written(text), "N1 C1 C2 C3A C4A C3B C4B");
  // A mixed site on the end of a chain: the start is its major component, Al, though Ti is
  // the heavier metal.
  const std::string mixed = kHead + "EXYZ AL1 TI1\n" + atomline({"C1", 1, 0, 0, 0}) + atomline({"O1", 4, 1.4, 0, 0}) +
                            atomline({"TI1", kTi, 3.2, 0, 0}, 10.4) + atomline({"AL1", kAl, 3.2, 0, 0}, 10.6) + "HKLF 4\n";
  EXPECT_EQ(written(mixed), "AL1 TI1 O1 C1");
}

TEST(KeepOrderRules, DistancesThatAgreeWithinAThousandthOfAnAngstromAreTies) {
  // A methanol listed across the cell's edge: C61 and O1 stand equally far from its centre,
  // and the tie goes to the heavier element, whatever the names.
  const std::string text = kHead + atomline({"O9", 4, 0.3, 0, 0}, 11.0, 10.0, 0.0) +
                           atomline({"C1", 1, 8.87, 0, 0}, 11.0, 10.0, 0.0) + "HKLF 4\n";
  const KeepResult kept = keepsort(text);
  EXPECT_EQ(written(text), "O9 C1");
  EXPECT_EQ(kept.structure.atoms[static_cast<size_t>(kept.structure.fragments.at(0).start)].name, "O9");
}

// Start atoms that make good first names, each fragment listed in a muddled order.
TEST(KeepOrderRules, StartAtomsThatMakeGoodFirstNames) {
  struct Case {
    const char* what;
    std::vector<Placed> atoms;
    const char* expected;
  };
  std::vector<Case> cases;
  {  // THF: a lone ring starts at its heteroatom, though every ring atom is as far out.
    std::vector<Placed> thf;
    const char* names[5] = {"O26", "C27", "C28", "C29", "C30"};
    for (int i = 0; i < 5; ++i) {
      const double angle = i * 2.0 * M_PI / 5.0;
      thf.push_back({names[i], i == 0 ? 4 : 1, 1.22 * std::cos(angle), 1.22 * std::sin(angle), 0.0});
    }
    cases.push_back({"THF", thf, "O26 C27 C28 C29 C30"});
  }
  {  // Triethylphosphine: the unique heaviest atom with three bonds, not an ethyl's end.
    std::vector<Placed> pet3{{"P1", kP, 0, 0, 0}};
    for (int k = 0; k < 3; ++k) {
      const double angle = k * 2.0 * M_PI / 3.0, x = 0.94 * std::cos(angle), y = 0.94 * std::sin(angle), z = -0.34;
      pet3.push_back({"C" + std::to_string(2 * k + 1), 1, 1.84 * x, 1.84 * y, 1.84 * z});
      pet3.push_back({"C" + std::to_string(2 * k + 2), 1, 3.37 * x, 3.37 * y, 3.37 * z});
    }
    cases.push_back({"PEt3", pet3, "P1 C1 C2 C3 C4 C5 C6"});
  }
  {  // Chlorobenzene: the chlorine hangs on a ring atom, which starts.
    std::vector<Placed> phcl = ring();
    phcl.push_back({"CL1", 5, 3.13, 0.0, 0.0});
    cases.push_back({"PhCl", phcl, "C1 C2 C3 C4 C5 C6 CL1"});
  }
  for (const Case& c : cases) {
    std::vector<int> reversed;
    for (int i = static_cast<int>(c.atoms.size()) - 1; i >= 0; --i) reversed.push_back(i);
    EXPECT_EQ(written(kHead + listing(c.atoms, reversed) + "HKLF 4\n"), c.expected) << c.what;
  }
}

// Two copies of one molecule, the second named in another order round its ring: both are
// written in the same sequence, and the tied fragments follow their names' numbers.
TEST(KeepOrderRules, CopiesOfAMoleculeAreWrittenAlike) {
  // 3-chlorotoluene twice, 5 Å apart; the second copy's ring names run the other way round.
  std::vector<Placed> atoms;
  for (int copy = 0; copy < 2; ++copy) {
    std::vector<Placed> molecule = ring();
    molecule.push_back({"C7", 1, 2.90, 0.0, 0.0});
    molecule.push_back({"CL1", 5, -1.57, 2.71, 0.0});
    for (size_t i = 0; i < molecule.size(); ++i) {
      Placed atom = molecule[i];
      const int number = copy == 0 ? static_cast<int>(i) + 1 : (i < 6 ? 6 - static_cast<int>(i) : static_cast<int>(i) + 1);
      atom.name = (atom.sfac == 5 ? "CL" : "C") + std::to_string(atom.sfac == 5 ? 2 * copy + 1 : number + 10 * copy);
      atom.z += 5.0 * copy;
      atoms.push_back(atom);
    }
  }
  std::vector<int> muddled{9, 3, 12, 0, 15, 5, 1, 10, 14, 6, 2, 11, 8, 4, 13, 7};
  const std::string sorted = keepsort(kHead + listing(atoms, muddled) + "HKLF 4\n").text;
  const OrderQuality quality = orderquality(sorted);
  EXPECT_EQ(quality.copies, 1);
  EXPECT_EQ(quality.copiesastray, 0) << sorted;
  EXPECT_EQ(quality.endstarts, 0) << sorted;
}

TEST(KeepOrderRules, AnInorganicNetworkIsListedByElementWithSharedSitesTogether) {
  // Rock salt in a primitive cell of 2.82 Å: each ion bonded to its images, a polymer; a
  // mixed Ti/Al site in a perovskite-like cell of 3.9 Å likewise.
  const std::string salt = "TITL t\nCELL 0.7 2.82 2.82 2.82 90 90 90\nLATT -1\nSFAC NA CL\nUNIT 1 1\n"
                           "NA1 1 0.0 0.0 0.0 11.0 0.05\nCL1 2 0.5 0.5 0.5 11.0 0.05\nHKLF 4\n";
  EXPECT_EQ(written(salt), "CL1 NA1");
  const std::string oxide = "TITL t\nCELL 0.7 3.9 3.9 3.9 90 90 90\nLATT -1\nSFAC O AL TI SR\nUNIT 1 1 1 1\nEXYZ AL1 TI1\n"
                            "O3 1 0.5 0.0 0.0 11.0 0.05\nAL1 2 0.0 0.0 0.0 10.3 0.05\nO1 1 0.0 0.5 0.0 11.0 0.05\n"
                            "SR1 4 0.5 0.5 0.5 11.0 0.05\nTI1 3 0.0 0.0 0.0 10.7 0.05\nO2 1 0.0 0.0 0.5 11.0 0.05\nHKLF 4\n";
  EXPECT_EQ(written(oxide), "SR1 TI1 AL1 O1 O2 O3");
}

}  // namespace
