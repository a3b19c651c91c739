// The refinement model kept where the file's layout decides it: a SAME in the head over the
// first atoms, a rigid group beside a free atom, residues that hold no atom, class residues
// opened by a disorder block. Each fixture sorts to exact bytes, again to the same bytes, and
// alike from its units shuffled.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "keep/keepreader.hpp"
#include "keep/keepsort.hpp"
#include "quality/orderquality.hpp"
#include "support/reversedunits.hpp"
#include "support/runprogram.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(FRAGSORT_TESTDATA) / "keep";
constexpr uint32_t kShuffles = 3;

class ModelKept : public ::testing::TestWithParam<const char*> {
 protected:
  std::string input() const { return readfile(kFixtures / (std::string(GetParam()) + ".res")); }
  std::string expected() const { return readfile(kFixtures / (std::string(GetParam()) + ".sorted.res")); }
};

TEST_P(ModelKept, SortsToTheExpectedBytesAndStaysThere) {
  EXPECT_EQ(keepsort(input()).text, expected());
  EXPECT_EQ(keepsort(expected()).text, expected());
}

// The atoms as written (name and residue) and the residues declared (other than 0).
std::vector<std::string> atomsandresidues(const std::string& text) {
  const KeepFile file = readkeep(text);
  std::vector<std::string> found;
  for (const KeepAtom& atom : file.atoms) found.push_back(atom.key + "_" + std::to_string(atom.residue));
  std::set<std::string> declared;
  for (int32_t line = 0; line < static_cast<int32_t>(file.lines.size()); ++line) {
    const KeepLine& l = file.lines[static_cast<size_t>(line)];
    if (l.kind == LineKind::instruction && file.keyword(line) == "RESI" && l.value != 0) {
      declared.insert(std::string(file.linetext(line)));
    }
  }
  found.insert(found.end(), declared.begin(), declared.end());
  return found;
}

// Context lines may stand otherwise (a RESI in front of the first atom belongs to the head),
// the atoms and the residues declared may not.
TEST_P(ModelKept, ShuffledUnitsSortAlike) {
  for (uint32_t seed = 1; seed <= kShuffles; ++seed) {
    EXPECT_EQ(atomsandresidues(keepsort(shuffledunits(input(), seed)).text), atomsandresidues(expected()))
        << "seed " << seed;
  }
}

// headsame: `SAME_BF4 B1 > F4` governs CL1 C1 N1 N2 C2, which stay first in their order.
// rigidgroup: the water O10 before `AFIX 66` is its own fragment, written after the complex.
// emptyresidues: `RESI BF4 1` and `RESI SOL 9` hold no atom and are still declared.
// classresidues: `RESI CCF3 6`, opened by its PART 2 block among number-first residues, is
// written whole behind the atom it hangs on, its PART 1 block first.
INSTANTIATE_TEST_SUITE_P(Fixtures, ModelKept,
                         ::testing::Values("headsame", "rigidgroup", "emptyresidues", "classresidues"));

TEST(ModelKept, TheFiguresDescribeTheRigidGroupAsWritten) {
  const KeepResult kept = keepsort(readfile(kFixtures / "rigidgroup.res"));
  const OrderQuality q = orderquality(kept.text);
  EXPECT_EQ(q.fragmentssplit + q.fragmentsheld, 0);
  ASSERT_EQ(kept.structure.held.size(), 1u);
  EXPECT_EQ(kept.structure.held[0].what, "AFIX 66");
  EXPECT_EQ(kept.structure.held[0].atoms.size(), 6u);
}

// A class restraint whose range names other atoms in other residues holds each residue's atoms;
// the report gives one line for the residues where it holds alike.
TEST(ModelKept, AClassRangeHeldAlikeInSeveralResiduesIsReportedOnce) {
  const Scratch scratch;
  scratch.put("in.res", readfile(kFixtures / "classresidues.res"));
  const RunResult run = runcommand(scratch, {"-o", "out.res", "in.res"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(run.errors,
            "in.res: 23 atoms read\n"
            "  fragment 1: 9 atoms, sorted from C1_1\n"
            "  fragment 2: 7 atoms, sorted from C4_2\n"
            "  fragment 3: 7 atoms, sorted from C4_3\n"
            "  held in input order: line 7 (SIMU_CCF3), 3 atoms\n"
            "  held in input order: line 7 (SIMU_CCF3), 4 atoms in each of 2 residues\n"
            "written to out.res\n");
  EXPECT_EQ(scratch.get("out.res"), readfile(kFixtures / "classresidues.sorted.res"));
}

}  // namespace
