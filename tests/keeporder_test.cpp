// Keep mode's unit order for a given sort order: units where their earliest atom stands,
// single hydrogens behind their parent, residues whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keep/keepreader.hpp"
#include "keep/unitorder.hpp"
#include "keep/units.hpp"

namespace {

const std::string kHead = "TITL t\nSFAC C H\n";

// The first atom of each unit, in the order written; rank gives the sorted position by atom.
std::string ordered(const std::string& atoms, const std::vector<int32_t>& rank, const BondedAtoms& bonded) {
  const std::string text = kHead + atoms + "HKLF 4\n";
  const KeepFile file = readkeep(text);
  const UnitSplit split = findunits(file);
  std::string names;
  for (const int32_t u : orderunits(file, split, rank, bonded)) {
    for (size_t a = 0; a < file.atoms.size(); ++a) {
      if (split.unitofatom[a] == u) {
        names += file.atoms[a].name + " ";
        break;
      }
    }
  }
  return names;
}

const BondedAtoms kNoBonds = [](int32_t) { return std::vector<int32_t>{}; };

TEST(KeepOrder, UnitsStandWhereTheirEarliestAtomStands) {
  // C1 and C2 are one unit by the range; the sort puts C2 last but C1 second.
  const std::string atoms = "C1 1 0 0 0\nC2 1 0 0 0\nC3 1 0 0 0\nRIGU C1 > C2\n";
  EXPECT_EQ(ordered("C0 1 0 0 0\n" + atoms, {3, 2, 4, 1}, kNoBonds), "C3 C1 C0 ");
}

TEST(KeepOrder, ASingleHydrogenFollowsItsOnlyParentOfItsResidue) {
  // Atoms: C1 H1 C2 H2 C3. H1 is bonded to C2 alone, H2 to C2 and C3.
  const std::string atoms = "C1 1 0 0 0\nH1 2 0 0 0\nC2 1 0 0 0\nH2 2 0 0 0\nC3 1 0 0 0\n";
  const BondedAtoms bonded = [](int32_t atom) {
    switch (atom) {
      case 1: return std::vector<int32_t>{2};
      case 3: return std::vector<int32_t>{2, 4};
      default: return std::vector<int32_t>{};
    }
  };
  EXPECT_EQ(ordered(atoms, {5, 1, 4, 2, 3}, bonded), "H2 C3 C2 H1 C1 ");
}

TEST(KeepOrder, AResidueIsWrittenWholeWhereItsFirstUnitStands) {
  const std::string atoms = "C1 1 0 0 0\nRESI 1 A\nC2 1 0 0 0\nC3 1 0 0 0\nRESI 0\nC4 1 0 0 0\n";
  EXPECT_EQ(ordered(atoms, {2, 3, 4, 1}, kNoBonds), "C4 C1 C2 C3 ");
  EXPECT_EQ(ordered(atoms, {4, 1, 3, 2}, kNoBonds), "C2 C3 C4 C1 ");
}

}  // namespace
