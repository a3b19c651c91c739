// The fragment builder: bond test, breadth-first placement, warnings and listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sort/pfrag.hpp"
#include "support/console.hpp"
#include "support/table.hpp"

namespace {

using Names = std::vector<std::string>;

// Each test loads the global atom table, grows one fragment and then reads names and fragment
// numbers back from the table.
class Pfrag : public testing::Test {
 protected:
  // Starts from the atom at position istart and gathers its fragment from position ipos on. ilast
  // begins at -1, which is no position, so a call that fails to set it is noticed; the result is
  // the position of the last atom placed.
  int32_t grow(int32_t istart, int32_t ipos, int32_t ifrno = 1, int32_t ilist = 0) {
    int32_t ilast = -1;
    pfrag(istart, ipos, ilast, ifrno, ilist);
    return ilast;
  }
  ScriptedConsole console;
};

TEST_F(Pfrag, LoneAtomFormsAFragmentOfOne) {
  // The atoms are 5 A apart, so C2 is not reached and keeps fragment number 0. The name is padded
  // to six characters in the message.
  loadtable({{"C1", 0, 0, 0}, {"C2", 5, 0, 0}});
  EXPECT_EQ(grow(1, 1, 3), 1);
  EXPECT_EQ(tablefragments(), (std::vector<int32_t>{3, 0}));
  EXPECT_EQ(console.written(), "\r\n  >> SORT started at: C1    \r\n");
}

TEST_F(Pfrag, BondsOnlyBelowTwoAngstrom) {
  // The distance of A and AT is exactly 2.0, which is no bond; B and BELOW are one float step
  // closer. The second call brings B from position 3 to 2, BELOW follows it, and AT is pushed to
  // the end.
  loadtable({{"A", 0, 0, 0}, {"AT", 2.0f, 0, 0}, {"B", 0, 10, 0}, {"BELOW", 0, 11.9999990f, 0}});
  EXPECT_EQ(grow(1, 1), 1);  // d² exactly 4.0
  EXPECT_EQ(grow(3, 2, 2), 3);
  EXPECT_EQ(tablenames(), (Names{"A", "B", "BELOW", "AT"}));
}

TEST_F(Pfrag, WarnsOnceWhenASourceHasMoreThanFourNewNeighbours) {
  // Four is the largest number that passes without a warning, five the smallest that gives one.
  // Even the twelfth neighbour is only about 1.56 A from the centre, so all of them are bonded to
  // it.
  for (const int n : {4, 5, 12}) {
    std::vector<TestAtom> atoms{{"CENTRE", 0, 0, 0}};
    for (int i = 0; i < n; ++i) atoms.push_back({"X" + std::to_string(i), 0.1f * static_cast<float>(i + 1), 1.0f, 0});
    loadtable(atoms);
    // The console keeps its text across the passes of the loop, so only what this pass adds is
    // compared.
    const std::string before = console.written();
    EXPECT_EQ(grow(1, 1), n + 1);
    const std::string said = console.written().substr(before.size());
    const std::string warning = "   >> Over connectivity for CENTRE      \r\n";
    // The neighbours are bonded among themselves too, but each is found by the centre first.
    EXPECT_EQ(said, "\r\n  >> SORT started at: CENTRE\r\n" + std::string(n > 4 ? warning : ""));
    Names expected{"CENTRE"};
    for (int i = 0; i < n; ++i) expected.push_back("X" + std::to_string(i));
    EXPECT_EQ(tablenames(), expected);
  }
}

TEST_F(Pfrag, GrowsBreadthFirstFromAStartBehindTheInsertionPosition) {
  // A-B-C bonded in a chain, stored as C, B, A.
  loadtable({{"C", 3.0f, 0, 0}, {"B", 1.5f, 0, 0}, {"A", 0, 0, 0}});
  EXPECT_EQ(grow(3, 1), 3);
  EXPECT_EQ(tablenames(), (Names{"A", "B", "C"}));
}

TEST_F(Pfrag, PlacesNeighboursOfOneSourceInAscendingPosition) {
  std::vector<TestAtom> atoms;
  for (int i = 1; i <= 10; ++i) atoms.push_back({"F" + std::to_string(i), 20.0f * static_cast<float>(i), 50, 0});
  // N9 and N5 are both 1 A from S, but exactly 2.0 A from each other and so not bonded. They must
  // follow S in table order, 5 before 9. The atoms they pass move back and keep their own order.
  atoms[0] = {"S", 0, 0, 0};
  atoms[8] = {"N9", -1.0f, 0, 0};
  atoms[4] = {"N5", 1.0f, 0, 0};
  loadtable(atoms);
  EXPECT_EQ(grow(1, 1), 3);
  EXPECT_EQ(tablenames(), (Names{"S", "N5", "N9", "F2", "F3", "F4", "F6", "F7", "F8", "F10"}));
}

TEST_F(Pfrag, FragmentAtTheEndOfTheTable) {
  loadtable(chain("C", 4, 0, 0));
  EXPECT_EQ(grow(1, 1), 4);
  loadtable(chain("C", 4, 0, 0));
  EXPECT_EQ(grow(4, 4), 4);  // only the atom at the last position, whatever lies in front
  EXPECT_EQ(tablefragments(), (std::vector<int32_t>{0, 0, 0, 1}));
}

TEST_F(Pfrag, LeavesAtomsInFrontOfTheInsertionPositionAlone) {
  // OLD and NEW are only 1 A apart, yet OLD stands before position 2 and must keep both its place
  // and its number 7.
  loadtable({{"OLD", 0, 0, 0}, {"FAR", 9, 9, 9}, {"NEW", 1, 0, 0}});
  par.ifrag[1] = 7;
  EXPECT_EQ(grow(3, 2, 2), 2);
  EXPECT_EQ(tablenames(), (Names{"OLD", "NEW", "FAR"}));
  EXPECT_EQ(tablefragments(), (std::vector<int32_t>{7, 2, 0}));
}

TEST_F(Pfrag, ListsTheFragmentWhenAsked) {
  // Names are cut to six characters and listed ten to a line, so twelve atoms take two lines. Q is
  // too far away to join and is the one atom remaining.
  std::vector<TestAtom> atoms = chain("LONGNAME", 12, 0, 0);
  atoms.push_back({"Q", 50, 50, 50});
  loadtable(atoms);
  EXPECT_EQ(grow(1, 1, 1, 1), 12);
  EXPECT_EQ(console.written(),
            "\r\n  >> SORT started at: LONGNA\r\n"
            "   > This fragment has  12 atoms \r\n"
            "     LONGNALONGNALONGNALONGNALONGNALONGNALONGNALONGNALONGNALONGNA\r\n"
            "     LONGNALONGNA\r\n"
            "   > REMAINING:   1 ATOMS\r\n");
}

}  // namespace
