// The order on every sample file: sorting a sorted file changes no byte, the same structure
// listed in any order sorts to the same atom order, every instruction still names the same
// atoms, and the figures a crystallographer checks come out as they should.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "keep/keepreader.hpp"
#include "keep/keepsort.hpp"
#include "model/inputerror.hpp"
#include "quality/orderquality.hpp"
#include "support/corpus.hpp"
#include "support/namedatoms.hpp"
#include "support/reversedunits.hpp"
#include "support/runprogram.hpp"

namespace {

constexpr uint32_t kShuffles = 3;

std::optional<std::string> sorted(const std::string& text) {
  try {
    return keepsort(text).text;
  } catch (const InputError&) {
    return std::nullopt;
  }
}

// The atoms as written: name and residue.
std::vector<std::string> atomorder(const std::string& text) {
  std::vector<std::string> atoms;
  for (const KeepAtom& atom : readkeep(text).atoms) atoms.push_back(atom.key + "_" + std::to_string(atom.residue));
  return atoms;
}

class KeepOrderCorpus : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
    text_ = readfile(samplefolder() / GetParam());
    once_ = sorted(text_);
    // Files that are refused are the business of the refusal tests.
    if (!once_) GTEST_SKIP() << GetParam() << " is refused";
  }
  std::string text_;
  std::optional<std::string> once_;
};

TEST_P(KeepOrderCorpus, SortingASortedFileChangesNoByte) { EXPECT_EQ(keepsort(*once_).text, *once_); }

TEST_P(KeepOrderCorpus, EveryInstructionNamesTheSameAtoms) { EXPECT_EQ(namedatoms(*once_), namedatoms(text_)); }

TEST_P(KeepOrderCorpus, TheSameStructureListedOtherwiseSortsAlike) {
  const std::vector<std::string> expected = atomorder(*once_);
  for (uint32_t seed = 1; seed <= kShuffles; ++seed) {
    const std::string shuffled = shuffledunits(text_, seed);
    ASSERT_EQ(namedatoms(shuffled), namedatoms(text_)) << "the shuffle itself changed the model, seed " << seed;
    EXPECT_EQ(atomorder(keepsort(shuffled).text), expected) << "seed " << seed;
  }
}

// Where the contract itself keeps a target from being met, for a reason named here.
struct Allowance {
  int32_t sitessplit = 0;
  int32_t morepartswitches = 0;
  int32_t endsastray = 0;
};

const std::map<std::string, Allowance>& allowances() {
  static const std::map<std::string, Allowance> allowed{
      // O1 of residue 2 (PART 1) and O1A of residue 0 (PART 2) are one site; residue 2 is
      // written whole from O1, so O1A cannot stand beside it.
      {"p-1_natcommun_1530atoms.res", {1, 0}},
      // A site reached in the middle of a molecule is written there (0, 1, 2, 0), where the
      // input lists the disordered group first or last.
      {"i-43d_ni_cubic_negpart.res", {0, 1}},
      {"p-1_in6_ccf3_disorder_518atoms.res", {0, 2}},
      // Here too; and through the cell's edge N01G holds a dichloromethane and an anion, whose
      // parts then stand inside the walk.
      {"p-1_pt_mecn_bf4_resi.res", {0, 2}},
      {"pk2606_p21n_htab_eqiv_rem.ins", {0, 1}},
      // Residue 25 lacks the fluorines of its C4, which in the other residues of its class
      // is a CF3 carbon: the class's order of names places C4 after C3's fluorines.
      {"p-4_alga_pyr_55resi_noh.res", {0, 0, 1}},
  };
  return allowed;
}

TEST_P(KeepOrderCorpus, EveryFigureACrystallographerChecksComesOutRight) {
  const OrderQuality before = orderquality(text_);
  const OrderQuality after = orderquality(*once_);
  const auto found = allowances().find(GetParam());
  const Allowance allowed = found == allowances().end() ? Allowance{} : found->second;
  EXPECT_EQ(after.fragmentssplit, 0);
  EXPECT_EQ(after.hydrogensaway, 0);
  EXPECT_EQ(after.residuessplit, 0);
  EXPECT_EQ(after.sitessplit, allowed.sitessplit);
  EXPECT_LE(after.partswitches, before.partswitches + allowed.morepartswitches);
  EXPECT_EQ(after.endsastray, allowed.endsastray);
  EXPECT_EQ(after.sitesunmatched, 0);
  EXPECT_EQ(after.classresiduesastray, 0);
  EXPECT_EQ(after.minorstarts, 0);
  EXPECT_EQ(after.starsoffcentre, 0);
  EXPECT_EQ(after.copiesastray, 0);
  EXPECT_EQ(after.endstarts, 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, KeepOrderCorpus, ::testing::ValuesIn(samplefiles()),
                         [](const auto& param) { return sampletestname(param.param); });

TEST(KeepOrderCorpusTotals, RingsInSequenceAndBondedNeighbours) {
  int64_t rings = 0, insequence = 0, neighbours = 0, bonded = 0;
  for (const std::string& name : samplefiles()) {
    if (name == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
    const auto once = sorted(readfile(samplefolder() / name));
    if (!once) continue;
    const OrderQuality q = orderquality(*once);
    rings += q.rings;
    insequence += q.ringsinsequence;
    neighbours += q.neighbours;
    bonded += q.neighboursbonded;
  }
  ASSERT_GT(rings, 0);
  EXPECT_GE(static_cast<double>(insequence) / static_cast<double>(rings), 0.85);
  EXPECT_GE(static_cast<double>(bonded) / static_cast<double>(neighbours), 0.55);
}

}  // namespace
