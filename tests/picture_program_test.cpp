// --svg through the built program: the picture of the worked example and of every sample file
// parses, holds one mark per atom and one line per bond, renders with content; the picture on
// standard output, from standard input and beside a file sorted in place. (Its usage errors
// and faults stand with the command line's.) On the sample files under 500 atoms, planned in
// process: no label covers another, and the panel grid stays within a page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "keep/keepsort.hpp"
#include "model/inputerror.hpp"
#include "picture/panelgrid.hpp"
#include "support/corpus.hpp"
#include "support/runprogram.hpp"
#include "support/svgcheck.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = fs::path(FRAGSORT_TESTDATA).parent_path().parent_path();
const std::string kExample = readfile(kSourceRoot / "doc" / "example.res");
const std::string kMolecule = readfile(fs::path(FRAGSORT_TESTDATA) / "e2e" / "typical-automatic" / "in" / "mol.res");
constexpr const char* kXmlStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ";

bool startswith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

void expectgoodpicture(const SvgCheck& check, int atoms, int bonds, int panels) {
  ASSERT_EQ(check.status, 0) << check.report;
  EXPECT_EQ(check.count("atoms"), atoms);
  EXPECT_EQ(check.count("bonds"), bonds);
  EXPECT_EQ(check.count("panels"), panels);
  EXPECT_EQ(check.count("overlaps"), 0);
  EXPECT_EQ(check.count("outside"), 0);
  EXPECT_GT(check.share("inked"), 0.01) << check.report;
}

TEST(PictureProgram, WorkedExampleBesideTheSortedFile) {
  const Scratch scratch;
  scratch.put("example.res", kExample);
  const RunResult run = runcommand(scratch, {"-o", "sorted.res", "--svg", "example.svg", "example.res"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(run.errors,
            "example.res: 51 atoms read\n"
            "  fragment 1: 33 atoms (18 non-hydrogen), sorted from C7\n"
            "  fragment 2: 13 atoms (7 non-hydrogen), sorted from N1\n"
            "  fragment 3: 5 atoms (3 non-hydrogen), sorted from CL1\n"
            "written to sorted.res\n"
            "picture written to example.svg\n");
  const std::string svg = scratch.get("example.svg");
  EXPECT_TRUE(startswith(svg, kXmlStart));
  EXPECT_NE(svg.find("<title>example.res</title>"), std::string::npos);
  // Amide, dichloromethane, aminopyridine: 51 atoms and 51 bonds in three panels, all labelled.
  const SvgCheck check = checksvg(scratch, "example.svg");
  expectgoodpicture(check, 51, 51, 3);
  EXPECT_EQ(check.count("labels"), 51);
  // The picture changes nothing else, and comes out the same every time.
  const RunResult plain = runcommand(scratch, {"-q", "-o", "plain.res", "example.res"});
  ASSERT_EQ(plain.status, 0);
  EXPECT_EQ(scratch.get("plain.res"), scratch.get("sorted.res"));
  ASSERT_EQ(runcommand(scratch, {"-q", "-o", "again.res", "--svg", "again.svg", "example.res"}).status, 0);
  EXPECT_EQ(scratch.get("again.svg"), svg);
}

class SamplePicture : public testing::TestWithParam<std::string> {};

TEST_P(SamplePicture, OneMarkPerAtomOneLinePerBondAndItRenders) {
  if (GetParam() == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
  const std::string text = readfile(samplefolder() / GetParam());
  const Scratch scratch;
  scratch.put("in.res", text);
  const RunResult run = runcommand(scratch, {"-q", "-o", "out.res", "--svg", "out.svg", "in.res"});
  if (run.status != 0) {
    // No atoms; a range of a fixture cut short, whose end names no atom of its residue.
    EXPECT_TRUE(GetParam() == "odd_shelxs86_inline_hkl_no_end.ins" || GetParam() == "odd_no_titl_tabs_lowercase.res")
        << run.errors;
    EXPECT_FALSE(scratch.has("out.svg"));
    return;
  }
  const KeepResult expected = keepsort(text);
  expectgoodpicture(checksvg(scratch, "out.svg"), static_cast<int>(expected.structure.atoms.size()),
                    static_cast<int>(expected.structure.bonds.size()),
                    static_cast<int>(expected.structure.fragments.size()));
}

INSTANTIATE_TEST_SUITE_P(Samples, SamplePicture, testing::ValuesIn(samplefiles()),
                         [](const auto& param) { return sampletestname(param.param); });

// Label boxes by the text widths the picture makes room with; the place number belongs to
// its label.
size_t overlappinglabels(const SortedStructure& structure, const Panel& panel, const Bonding& bonding) {
  std::vector<Rect> boxes;
  const auto& members = bonding.members(panel.fragment);
  for (size_t i = 0; i < panel.labels.size(); ++i) {
    if (!panel.labels[i]) continue;
    boxes.push_back(labelbox(*panel.labels[i], labeltext(panel, structure.atoms[static_cast<size_t>(members[i])], i)));
  }
  size_t overlaps = 0;
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) overlaps += boxes[i].overlaps(boxes[j]) ? 1 : 0;
  }
  return overlaps;
}

TEST_P(SamplePicture, NoLabelCoversAnotherAndTheGridFitsAPage) {
  if (GetParam() == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
  KeepResult sorted;
  try {
    sorted = keepsort(readfile(samplefolder() / GetParam()));
  } catch (const InputError&) {
    return;  // refused, as the test above checks
  }
  const SortedStructure& structure = sorted.structure;
  const Bonding bonding(structure);
  const PanelGrid grid = panelgrid(structure, bonding, 500);
  EXPECT_LE(grid.layout.extent.width, kPageWidth);
  if (structure.atoms.size() >= 500) return;
  for (const Panel& panel : grid.panels) {
    EXPECT_EQ(overlappinglabels(structure, panel, bonding), 0u) << "fragment " << panel.fragment + 1;
    // None covers another, and not because none is there.
    EXPECT_TRUE(panel.labels.empty() || std::any_of(panel.labels.begin(), panel.labels.end(),
                                                    [](const auto& label) { return label.has_value(); }));
  }
}

TEST(PictureProgram, StandardStreamsAndSortingInPlace) {
  const Scratch scratch;
  scratch.put("mol.res", kMolecule);
  const RunResult tostdout = runcommand(scratch, {"-o", "sorted.res", "--svg", "-", "mol.res"});
  ASSERT_EQ(tostdout.status, 0) << tostdout.errors;
  EXPECT_TRUE(startswith(tostdout.console, kXmlStart));
  EXPECT_NE(tostdout.errors.find("written to sorted.res\npicture written to standard output\n"), std::string::npos);
  const RunResult fromstdin = runcommand(scratch, {"-q", "--svg", "in.svg", "-"}, kMolecule);
  ASSERT_EQ(fromstdin.status, 0) << fromstdin.errors;
  EXPECT_EQ(fromstdin.console, scratch.get("sorted.res"));
  EXPECT_EQ(fromstdin.errors, "");
  EXPECT_NE(scratch.get("in.svg").find("<title>standard input</title>"), std::string::npos);
  const RunResult inplace = runcommand(scratch, {"-q", "-i", "--svg", "place.svg", "mol.res"});
  ASSERT_EQ(inplace.status, 0) << inplace.errors;
  EXPECT_EQ(scratch.get("mol.res"), scratch.get("sorted.res"));
  EXPECT_EQ(scratch.get("place.svg"), tostdout.console);
}

}  // namespace
