// Every sample file that renames, found again as a new data set of it would arrive (its units
// shuffled, its atoms named otherwise, its coordinates moved by up to 0.01 Å): sorted like the
// renamed file, it gets back that file's order and names, and holds the same model as the data
// set it came from.
#include <gtest/gtest.h>

#include <gemmi/unitcell.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "keep/keepreader.hpp"
#include "keep/keepsort.hpp"
#include "model/inputerror.hpp"
#include "support/corpus.hpp"
#include "support/namedatoms.hpp"
#include "support/packagecompare.hpp"
#include "support/runprogram.hpp"
#include "support/scrambled.hpp"

namespace {

constexpr uint32_t kSeed = 20261218;

// Files whose hydrogens come back in another order, the atoms they hang on in the reference's:
// a hydrogen on no atom (the periodic-table demo), a complex grown whole with every copy of
// its hydrogens listed behind one oxygen, and names repeated by growing. A file whose hydrogens
// come back too must leave this list.
const std::set<std::string> kHydrogensOtherwise{"odd_grown_names_rem_before_titl.res",
                                                "odd_ptable_demo_long_lines_crlf.ins",
                                                "r-3c_shelxle_export_35symm.res"};

// Every atom but the Q-peaks (and the hydrogens, unless `hydrogens`) as NAME_residue, in the
// order written.
std::vector<std::string> atomlist(const std::string& text, bool hydrogens = true) {
  const KeepFile file = readkeep(text);
  std::vector<std::pair<int32_t, std::string>> atoms;
  for (const KeepAtom& atom : file.atoms) {
    if (!atom.qpeak && (hydrogens || !atom.hydrogen)) atoms.emplace_back(atom.line, atom.key + "_" + std::to_string(atom.residue));
  }
  std::sort(atoms.begin(), atoms.end());
  std::vector<std::string> names;
  for (auto& [line, name] : atoms) names.push_back(std::move(name));
  return names;
}

// The first place two lists part, or "".
std::string firstdifference(const std::vector<std::string>& expected, const std::vector<std::string>& found) {
  const size_t count = std::min(expected.size(), found.size());
  for (size_t i = 0; i < count; ++i) {
    if (expected[i] != found[i]) return "atom " + std::to_string(i + 1) + ": " + expected[i] + " expected, " + found[i] + " found";
  }
  if (expected.size() != found.size()) return std::to_string(expected.size()) + " atoms expected, " + std::to_string(found.size()) + " found";
  return "";
}

class LikeCorpus : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
    const std::string text = readfile(samplefolder() / GetParam());
    KeepChoices renaming;
    renaming.describe = false;
    renaming.rename = true;
    try {
      reference_ = keepsort(text, renaming).text;
    } catch (const InputError& error) {
      GTEST_SKIP() << GetParam() << " is not renamed: " << error.what();
    }
    scrambled_ = scrambled(reference_, kSeed);
    const KeepFile reference = readkeep(reference_);
    KeepChoices like;
    like.describe = false;
    like.like = &reference;
    found_ = keepsort(scrambled_, like).text;
  }

  std::string reference_, scrambled_, found_;
};

TEST_P(LikeCorpus, TheReferencesOrderAndNamesComeBack) {
  if (kHydrogensOtherwise.contains(GetParam())) {
    EXPECT_EQ(firstdifference(atomlist(reference_, false), atomlist(found_, false)), "");
    EXPECT_NE(firstdifference(atomlist(reference_), atomlist(found_)), "") << GetParam() << ": take it off the list";
    return;
  }
  EXPECT_EQ(firstdifference(atomlist(reference_), atomlist(found_)), "");
}

TEST_P(LikeCorpus, EveryInstructionNamesTheSameSites) {
  EXPECT_EQ(differences(namedsites(scrambled_), namedsites(found_)), "");
}

TEST_P(LikeCorpus, ThePackageReadsTheSameAtomsBySite) {
  const Scratch scratch;
  const int verdict = packagecompare(scratch, scrambled_, found_, true);
  if (verdict == 3) GTEST_SKIP() << "the package reads no atoms from " << GetParam();
  EXPECT_EQ(verdict, 0) << scratch.get("report");
}

// One data set of sucrose refined twice: by the independent-atom model, with the author's names
// (the reference), and by Hirshfeld atoms from a new structure solution, whose atoms carry the
// solution's names (C00F, O002) in its own order. Like the first, the second takes its names
// and order, hydrogens too, and each name goes to the atom in the same place.
TEST(LikeTwoRefinements, SucroseFromANewSolutionTakesThePublishedNamesAndOrder) {
  const auto reference = samplefolder() / "sucrose_p21_olex2_crlf.res";
  const auto again = samplefolder() / "sucrose_p21_har_aniso_h.res";
  for (const auto& sample : {reference, again}) {
    if (!std::filesystem::exists(sample)) GTEST_SKIP() << missingsample(sample);
  }
  const std::string referencetext = readfile(reference);
  const KeepFile referencefile = readkeep(referencetext);
  KeepChoices like;
  like.like = &referencefile;
  const KeepResult found = keepsort(readfile(again), like);
  EXPECT_EQ(firstdifference(atomlist(referencetext), atomlist(found.text)), "");
  // The molecule is listed whole in both files, in other places of the cell: the distances
  // between atoms of one name agree (hydrogens aside, which the two models place otherwise).
  const gemmi::UnitCell cell(7.7727, 8.7216, 10.8637, 90, 102.983, 90);
  const auto placesof = [&](const KeepFile& file) {
    std::map<std::string, gemmi::Position> places;
    for (const KeepAtom& atom : file.atoms) {
      if (!atom.qpeak && !atom.hydrogen) places.emplace(atom.key, cell.orthogonalize(gemmi::Fractional(atom.x, atom.y, atom.z)));
    }
    return places;
  };
  const auto before = placesof(referencefile);
  const auto after = placesof(readkeep(found.text));
  ASSERT_EQ(before.size(), after.size());
  double worst = 0;
  for (const auto& [a, x] : after) {
    for (const auto& [b, y] : after) worst = std::max(worst, std::fabs(x.dist(y) - before.at(a).dist(before.at(b))));
  }
  EXPECT_LT(worst, 0.02);  // Å
}

INSTANTIATE_TEST_SUITE_P(Samples, LikeCorpus, testing::ValuesIn(samplefiles()),
                         [](const auto& param) { return sampletestname(param.param); });

}  // namespace
