// Keep mode's bonds are the model's: metal-ligand bonds longer than 2 Å hold a complex
// together, and a lone hydrogen follows the one atom it is bonded to, in its own residue only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/classicfile.hpp"
#include "keep/keepreader.hpp"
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
