// Keep mode's unit order for a given sort order: units where their earliest atom stands,
// units of hydrogens behind their parent's unit, residues whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keep/keepreader.hpp"
#include "keep/unitorder.hpp"
#include "keep/units.hpp"

namespace {

const std::string kHead = "TITL t\nSFAC C H\n";

// The first atom of each unit, in the order written; rank gives the sorted position by atom.
std::string ordered(const std::string& atoms, const std::vector<int32_t>& rank, const std::vector<int32_t>& parent) {
  const std::string text = kHead + atoms + "HKLF 4\n";
  const KeepFile file = readkeep(text);
  const UnitSplit split = findunits(file);
  std::string names;
  for (const int32_t u : orderunits(file, split, rank, parent)) {
    for (size_t a = 0; a < file.atoms.size(); ++a) {
      if (split.unitofatom[a] == u) {
        names += file.atoms[a].name + " ";
        break;
      }
    }
  }
  return names;
}

const std::vector<int32_t> kNoParents(8, -1);

TEST(KeepOrder, UnitsStandWhereTheirEarliestAtomStands) {
  // C1 and C2 are one unit by the SAME block; the sort puts C2 last but C1 second.
  const std::string atoms = "SAME C5 C6\nC1 1 0 0 0\nC2 1 0 0 0\nC3 1 0 0 0\n";
  EXPECT_EQ(ordered("C0 1 0 0 0\n" + atoms, {3, 2, 4, 1}, kNoParents), "C3 C1 C0 ");
}

TEST(KeepOrder, AUnitOfHydrogensFollowsTheUnitOfItsParent) {
  // Atoms: C1 H1 C2 H2 C3 H3; H1's parent is C2, H2's C3; H3 has none. C2 and C3 are one
  // unit by the SAME block, so H1 comes behind C3 still, after H2 as the sort has it.
  const std::string atoms = "C1 1 0 0 0\nH1 2 0 0 0\nSAME C7 C8\nC2 1 0 0 0\nC3 1 0 0 0\n"
                            "H2 2 0 0 0\nH3 2 0 0 0\n";
  EXPECT_EQ(ordered(atoms, {6, 5, 1, 2, 3, 4}, {-1, 2, -1, -1, 3, -1}), "C2 H2 H1 H3 C1 ");
}

TEST(KeepOrder, AResidueIsWrittenWholeWhereItsFirstUnitStands) {
  const std::string atoms = "C1 1 0 0 0\nRESI 1 A\nC2 1 0 0 0\nC3 1 0 0 0\nRESI 0\nC4 1 0 0 0\n";
  EXPECT_EQ(ordered(atoms, {2, 3, 4, 1}, kNoParents), "C4 C1 C2 C3 ");
  EXPECT_EQ(ordered(atoms, {4, 1, 3, 2}, kNoParents), "C2 C3 C4 C1 ");
}

}  // namespace
