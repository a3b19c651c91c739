// The built program in keep mode, its default: exact bytes of the file it writes, its report
// and its status, for input with CR LF line ends and no end on the last line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/runprogram.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(FRAGSORT_TESTDATA) / "keep";

// Puts a CR before each LF, so "a\nb" becomes "a\r\nb". The text must have bare LF ends: a CR
// already there stays, and "\r\n" would come out as "\r\r\n".
std::string crlf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Works on its own copy and strips every CR and LF at the end, not just one pair, so blank lines
// closing the text go too. Empty text comes back empty.
std::string withoutlastend(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Input and expected output pass through the same two helpers, so the comparison fails if the
// program writes bare LF ends or adds an end to the last line.
TEST(KeepProgram, SortsACrLfFileWithoutFinalLineEndAndReports) {
  const Scratch scratch;
  scratch.put("in.res", withoutlastend(crlf(readfile(kFixtures / "hydrogens.res"))));
  const RunResult run = runcommand(scratch, {"-o", "out.res", "in.res"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, "");
  // The report arrives on the error stream while the console stays empty. Its counts add up: 5
  // atoms and 1 atom make the 6 read.
  EXPECT_EQ(run.errors,
            "in.res: 6 atoms read\n"
            "  fragment 1: 5 atoms (3 non-hydrogen), sorted from C1\n"
            "  fragment 2: 1 atom, sorted from O1_2\n"
            "written to out.res\n");
  EXPECT_EQ(scratch.get("out.res"), withoutlastend(crlf(readfile(kFixtures / "hydrogens.sorted.res"))));
  // Sorting into another file must leave the input's bytes as they were.
  EXPECT_EQ(scratch.get("in.res"), withoutlastend(crlf(readfile(kFixtures / "hydrogens.res"))));
}

TEST(KeepProgram, ARefusedFileNamesItsLineAndWritesNothing) {
  const Scratch scratch;
  std::string text = readfile(kFixtures / "hydrogens.res");
  // The new line goes in front of the first "C3 " in the fixture and so takes over that atom's
  // line number, the 11 in the expected message. Lines added to or removed from the fixture above
  // C3 shift that number.
  text.insert(text.find("C3 "), "SPEC 0.2\n");
  scratch.put("in.res", text);
  const RunResult run = runcommand(scratch, {"-o", "out.res", "in.res"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "fragsort: in.res:11: SPEC among the atoms (line 11) would change its meaning after sorting\n");
  EXPECT_FALSE(scratch.has("out.res"));
}

// Here the streams swap roles compared with a sorting run: the figures are the program's result
// and go to the console, and the error stream stays empty.
TEST(KeepProgram, StatsMeasureTheFilesOwnOrderAndWriteNothing) {
  const Scratch scratch;
  scratch.put("in.res", readfile(kFixtures / "hydrogens.res"));
  const RunResult run = runcommand(scratch, {"--stats", "in.res"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  // Each line gives a count out of the cases it applies to. For example, the carbons C1, C2, C3
  // make two consecutive pairs, both bonded, and the lone O1 adds none: 2 of 2. With no case the
  // line still appears, as 0 of 0.
  EXPECT_EQ(run.console,
            "in.res: 6 atoms\n"
            "  fragments not contiguous: 1 of 2\n"
            "  hydrogens not right after their parent: 1 of 1\n"
            "  disorder sites not written as consecutive blocks: 0 of 0\n"
            "  PART switches: 0\n"
            "  residues split: 0 of 1\n"
            "  consecutive non-hydrogen atoms of a fragment bonded: 2 of 2\n"
            "  5- and 6-rings written in sequence: 0 of 0\n"
            "  end atoms away from the atom they hang on: 0 of 2\n"
            "  disorder sites whose blocks are not in matching order: 0 of 0\n"
            "  class residues not in their class's order of names: 0 of 0\n"
            "  fragments starting in a minor component: 0 of 2\n"
            "  stars not started at their centre: 0 of 0\n"
            "  copies of a molecule not in the first copy's sequence: 0 of 0\n"
            "  fragments starting at an end atom on a ring or branch: 0 of 2\n");
  const RunResult sorted = runcommand(scratch, {"-o", "out.res", "in.res"});
  // Measuring the sorted file must bring the first figures to zero while the totals, 2 fragments
  // and 1 hydrogen, stay the same.
  const RunResult after = runcommand(scratch, {"--stats", "out.res"});
  EXPECT_NE(after.console.find("fragments not contiguous: 0 of 2\n"), std::string::npos) << after.console;
  EXPECT_NE(after.console.find("hydrogens not right after their parent: 0 of 1\n"), std::string::npos);
  // Asking for figures and an output file together is a usage error with status 2, distinct from
  // the 1 of a refused input, and it must leave no file behind.
  EXPECT_EQ(runcommand(scratch, {"--stats", "-o", "x.res", "in.res"}).status, 2);
  EXPECT_FALSE(scratch.has("x.res"));
}

TEST(KeepProgram, TheListShowsTheOrderWrittenWithResidueSuffixes) {
  const Scratch scratch;
  scratch.put("in.res", readfile(kFixtures / "hydrogens.res"));
  // The list option adds a line of atoms under each fragment. H2_2 appears in the first fragment
  // although O1_2 of the same residue forms the second, so the suffix tells the residue, not the
  // fragment.
  const RunResult run = runcommand(scratch, {"-l", "--fragment-order", "input", "-o", "out.res", "in.res"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors,
            "in.res: 6 atoms read\n"
            "  fragment 1: 5 atoms (3 non-hydrogen), sorted from C1\n"
            "     C1 H1 C2 C3 H2_2\n"
            "  fragment 2: 1 atom, sorted from O1_2\n"
            "     O1_2\n"
            "written to out.res\n");
}

TEST(KeepProgram, CheckTellsWhetherSortingWouldChangeTheFileAndWritesNothing) {
  const Scratch scratch;
  scratch.put("in.res", readfile(kFixtures / "hydrogens.res"));
  // Status 1 here means that the order would change, and the closing line of the report says so in
  // place of "written to".
  const RunResult unsorted = runcommand(scratch, {"--check", "in.res"});
  EXPECT_EQ(unsorted.status, 1);
  EXPECT_EQ(unsorted.console, "");
  EXPECT_EQ(unsorted.errors,
            "in.res: 6 atoms read\n"
            "  fragment 1: 5 atoms (3 non-hydrogen), sorted from C1\n"
            "  fragment 2: 1 atom, sorted from O1_2\n"
            "not in sorted order: sorting would change it\n");
  scratch.put("sorted.res", readfile(kFixtures / "hydrogens.sorted.res"));
  // With the report silenced, the status alone carries the answer.
  const RunResult sorted = runcommand(scratch, {"--check", "-q", "sorted.res"});
  EXPECT_EQ(sorted.status, 0);
  EXPECT_EQ(sorted.errors, "");
  EXPECT_EQ(scratch.get("in.res"), readfile(kFixtures / "hydrogens.res"));
  EXPECT_EQ(runcommand(scratch, {"--check", "-o", "x.res", "in.res"}).status, 2);
  EXPECT_FALSE(scratch.has("x.res"));
}

TEST(KeepProgram, AStartNameInSeveralResiduesIsTakenInTheLowestWithAWarning) {
  const Scratch scratch;
  // A second O1, in a residue 3 of its own.
  std::string text = readfile(kFixtures / "hydrogens.res");
  // Placed before HKLF, the new residue closes the atom list, so the name O1 now stands in
  // residues 2 and 3.
  text.insert(text.find("HKLF"), "RESI 3 HOH\nO1    3    0.200000   0.200000   0.900000  11.00000   0.03000\n");
  scratch.put("two.res", text);
  // The lower-case name still finds O1, and quiet does not suppress the warning.
  const RunResult run = runcommand(scratch, {"-q", "-s", "o1", "-o", "out.res", "two.res"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors,
            "fragsort: two.res: warning: o1 stands in residues 2, 3; taken in residue 2 (name one as O1_n)\n");
  // A residue suffix settles which atom is meant and the warning goes; under strict the ambiguous
  // name ends with status 1 instead.
  EXPECT_EQ(runcommand(scratch, {"-q", "-s", "O1_3", "-o", "out.res", "two.res"}).errors, "");
  EXPECT_EQ(runcommand(scratch, {"-q", "--strict", "-s", "o1", "-o", "out.res", "two.res"}).status, 1);
}

TEST(KeepProgram, JsonGivesTheReportAsOneObjectThatAJsonReaderTakes) {
  const Scratch scratch;
  scratch.put("in.res", readfile(kFixtures / "hydrogens.res"));
  // No atom is named C9, yet the run succeeds: the fragment starts from C1 as it does without a
  // start name, and the miss is listed under the warnings.
  const RunResult run = runcommand(scratch, {"--json", "-s", "C9", "-o", "out.res", "in.res"});
  EXPECT_EQ(run.status, 0);
  // A single line end shows that the object fills one line with no plain report around it; the
  // assertion stops the test before other text reaches the parser.
  ASSERT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  const auto report = nlohmann::json::parse(run.errors);
  EXPECT_EQ(report["input"], "in.res");
  EXPECT_EQ(report["outcome"], "written to out.res");
  EXPECT_EQ(report["atoms"], 6);
  ASSERT_EQ(report["fragments"].size(), 2u);
  // Comparing parsed arrays checks the order of the atoms as well as their names, whatever spacing
  // the program prints.
  EXPECT_EQ(report["fragments"][0]["atoms"], nlohmann::json::parse(R"(["C1", "H1", "C2", "C3", "H2_2"])"));
  EXPECT_EQ(report["fragments"][0]["start"], "C1");
  EXPECT_EQ(report["fragments"][1]["polymer"], false);
  EXPECT_EQ(report["warnings"], nlohmann::json::parse(R"(["no atom is named C9"])"));
  // Quiet drops the plain report, not the one asked for.
  EXPECT_EQ(runcommand(scratch, {"--json", "-q", "-s", "C9", "-o", "out.res", "in.res"}).errors, run.errors);
  // Checks the file written by the runs above, so it has to come after them.
  const RunResult check = runcommand(scratch, {"--json", "--check", "out.res"});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(nlohmann::json::parse(check.errors)["outcome"], "in sorted order");
  EXPECT_EQ(runcommand(scratch, {"--json", "--classic", "in.res"}).status, 2);
}

}  // namespace
