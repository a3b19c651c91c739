// Keep mode's bonds are the model's: metal-ligand bonds longer than 2 Å hold a complex
// together, and a lone hydrogen follows the one atom it is bonded to, in its own residue only.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "cli/classicfile.hpp"
#include "keep/keepreader.hpp"
#include "keep/ordermodel.hpp"
#include "keep/keepsort.hpp"
#include "support/console.hpp"
#include "support/corpus.hpp"
#include "support/runprogram.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(FRAGSORT_TESTDATA) / "keep";

KeepResult sorted(const std::string& text) { return keepsort(text); }

TEST(KeepBonds, AGoldBromidePhosphineComplexStaysOneFragment) {
  const fs::path sample = samplefolder() / "i2m_au2br2_dppm.ins";
  if (!fs::exists(sample)) GTEST_SKIP() << missingsample(sample);
  const KeepResult kept = sorted(readfile(sample));
  // Au-P 2.23 Å and Au-Br 2.40 Å: beyond the classic 2.0 Å, within the covalent radii.
  ASSERT_EQ(kept.structure.fragments.size(), 1u);
  EXPECT_EQ(static_cast<int32_t>(kept.structure.fragments[0].atoms.size()), kept.atoms);
  // The classic test leaves the metal and the bromide alone, and the rest without a fragment.
  const ScriptedConsole console;
  const std::string text = readfile(sample);
  const SortedFile classic = classicsort(readkeep(text), 0, SortQuestions{});
  EXPECT_EQ(classic.summary.fragments.size(), 2u);
  EXPECT_EQ(classic.summary.leftover, 25);
}

TEST(KeepBonds, ALoneHydrogenFollowsItsCarbonButNotIntoAnotherResidue) {
  // H1 is listed behind C3 but bonded to C1 alone: it comes right behind C1. H2 lies beside
  // C1 too but is filed under the water's residue, so it stays with the water.
  const KeepResult kept = sorted(readfile(kFixtures / "hydrogens.res"));
  EXPECT_EQ(kept.text, readfile(kFixtures / "hydrogens.sorted.res"));
}

}  // namespace

TEST(KeepBonds, AChainDisorderedAboutACentreOfSymmetryKeepsItsOwnShape) {
  // A pentane in PART -1 about the inversion centre at 1/2 1/2 1/2: its copy stands within
  // reach of its atoms, but only its own bonds put it together, so it keeps its zigzag and
  // is read from an end.
  const std::string text =
      "TITL pentane\nCELL 0.71073 19.8545 20.5184 20.9489 89.779 86.761 75.579\nZERR 2 0 0 0 0 0 0\n"
      "LATT 1\nSFAC C\nUNIT 10\nFVAR 1.0\nPART -1 10.5\n"
      "C1 1 0.566625 0.461912 0.598405 10.5 0.05\nC2 1 0.535848 0.478794 0.548601 10.5 0.05\n"
      "C3 1 0.496058 0.455594 0.515651 10.5 0.05\nC4 1 0.460942 0.469772 0.468451 10.5 0.05\n"
      "C5 1 0.419883 0.453579 0.433526 10.5 0.05\nPART 0\nHKLF 4\nEND\n";
  const OrderModel model = ordermodel(readkeep(text), true, true);
  for (int32_t a = 0; a < model.bonds.size(); ++a) {
    const auto partners = model.bonds.partners(a);
    for (size_t i = 0; i < partners.size(); ++i) {
      const float apart = std::sqrt(squareddistance(model.atoms[static_cast<size_t>(a)], model.atoms[static_cast<size_t>(partners[i])]));
      EXPECT_NEAR(apart, model.bondlengths[static_cast<size_t>(model.bonds.start[static_cast<size_t>(a)]) + i], 1e-3f);
    }
  }
  const KeepResult kept = sorted(text);
  ASSERT_EQ(kept.structure.fragments.size(), 1u);
  EXPECT_EQ(kept.structure.atoms[static_cast<size_t>(kept.structure.fragments[0].start)].name, "C5");
}
