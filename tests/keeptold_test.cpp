// What keep mode tells besides the order, through the built program: the instructions it
// writes again and why, the remarks that moved and the atom they went with, the atoms of a
// fragment that a residue takes elsewhere, a polymer label only where bonds make one, and
// alternatives that read like the one an instruction holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/runprogram.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(FRAGSORT_TESTDATA) / "keep";

// Three molecules listed smallest first: a propyl (residue 2) with an oxygen of residue 1
// bonded to it, a butyl chain (residue 0) and a pentyl (residue 1) listed from its far end.
// The remark in front of the pentyl goes to its first atom written, the remark closing the
// propyl stays behind it, and the ranges whose atoms now stand otherwise are written again.
TEST(KeepTold, TheReportNamesWhatWasWrittenAgainAndWhatMoved) {
  const Scratch scratch;
  scratch.put("in.res", readfile(kFixtures / "told.res"));
  const RunResult run = runcommand(scratch, {"-o", "out.res", "in.res"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(run.errors,
            "in.res: 12 atoms read\n"
            "  fragment 1: 5 atoms, sorted from C1_1\n"
            "  fragment 2: 4 atoms, sorted from C10\n"
            "  fragment 3: 3 atoms, sorted from C1_2, 1 of them written with residue 1\n"
            "  written again: line 6 (RIGU_PEN), C5 > C1: its atoms now stand in another order\n"
            "  written again: line 7 (ISOR), C2_1 > O1_1: its atoms no longer stand together\n"
            "  written again: line 20 (DFIX), C5 > C3: its atoms now stand in another order\n"
            "  moved with C1_2: line 13 (REM)\n"
            "  moved with C2_2: line 17 (REM)\n"
            "  moved with C1_1: line 19 (REM)\n"
            "written to out.res\n");
  EXPECT_EQ(scratch.get("out.res"), readfile(kFixtures / "told.sorted.res"));

  const RunResult json = runcommand(scratch, {"--json", "-q", "-o", "out.res", "in.res"});
  EXPECT_EQ(json.status, 0);
  const auto report = nlohmann::json::parse(json.errors);
  EXPECT_EQ(report["fragments"].size(), 3u);
  EXPECT_EQ(report["fragments"][2]["apart"], nlohmann::json::parse(R"([{"residue": 1, "atoms": ["O1_1"]}])"));
  EXPECT_EQ(report["rewritten"][1], nlohmann::json::parse(R"({"line": 7, "instruction": "ISOR",
      "ranges": [{"range": "C2_1 > O1_1", "together": false}], "written": ["ISOR 0.01 C1_1 C2_1 O1_1"]})"));
  EXPECT_EQ(report["moved"], nlohmann::json::parse(R"([{"line": 13, "kind": "REM", "with": "C1_2"},
      {"line": 17, "kind": "REM", "with": "C2_2"}, {"line": 19, "kind": "REM", "with": "C1_1"}])"));

  // The figures of the file's own order count the fragments as the report does.
  const RunResult stats = runcommand(scratch, {"--stats", "in.res"});
  EXPECT_NE(stats.console.find("  fragments not contiguous: 1 of 3\n"), std::string::npos) << stats.console;
  // Sorting the sorted file again changes nothing and tells nothing besides the fragments.
  scratch.put("sorted.res", readfile(kFixtures / "told.sorted.res"));
  const RunResult again = runcommand(scratch, {"-o", "again.res", "sorted.res"});
  EXPECT_EQ(scratch.get("again.res"), scratch.get("sorted.res"));
  EXPECT_EQ(again.errors.find("written again"), std::string::npos) << again.errors;
  EXPECT_EQ(again.errors.find("moved"), std::string::npos) << again.errors;
}

// "REM molecule B" and "REM end molecule B" frame a chain with a disorder site on C22 that the
// walk reads from its other end: the first goes in front of the atom written first (C24),
// the second behind the atom written last (C26), not behind the PART that ends there, and
// not behind O1, which the input lists first and the sort writes last.
TEST(KeepTold, ARemarkStaysWithWhatItIntroducesOrCloses) {
  const Scratch scratch;
  scratch.put("in.res", readfile(kFixtures / "endremark.res"));
  const RunResult run = runcommand(scratch, {"-o", "out.res", "in.res"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors,
            "in.res: 7 atoms read\n"
            "  fragment 1: 6 atoms, sorted from C24\n"
            "  fragment 2: 1 atom, sorted from O1\n"
            "  moved with C24: line 8 (REM)\n"
            "  moved with C26: line 18 (REM)\n"
            "written to out.res\n");
  EXPECT_EQ(scratch.get("out.res"), readfile(kFixtures / "endremark.sorted.res"));
  const RunResult again = runcommand(scratch, {"-q", "-o", "again.res", "out.res"});
  EXPECT_EQ(scratch.get("again.res"), scratch.get("out.res"));
}

// A chain in two alternatives on O1: PART 2 is held in input order by a SAME that names its
// counterparts C3 C2 C1 in PART 1, so PART 1 is written in that order too, though the walk
// from O1 would read it C1 C2 C3.
TEST(KeepTold, AlternativesFollowTheOrderOfTheBlockASameHolds) {
  const Scratch scratch;
  scratch.put("in.res", readfile(kFixtures / "heldsite.res"));
  const RunResult run = runcommand(scratch, {"-l", "-o", "out.res", "in.res"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors,
            "in.res: 7 atoms read\n"
            "  fragment 1: 7 atoms, sorted from O1\n"
            "     O1 C3 C2 C1 C3' C2' C1'\n"
            "  held in input order: line 13 (SAME), 3 atoms\n"
            "written to out.res\n");
}

// Two carbon atoms 1.3 A apart in a cell 2.6 A long: as PART 0 they form an endless chain; as
// alternatives (PART 1 and PART 2) they are never bonded, so nothing runs on.
TEST(KeepTold, APolymerIsLabelledOnlyWhereBondsLeadToACopyOfTheFragment) {
  const std::string head = "TITL chain\nCELL 0.71073 2.6 20 20 90 90 90\nLATT -1\nSFAC C\nUNIT 2\nFVAR 1.0\n";
  const std::string atoms = "C1    1    0.000000    0.100000    0.100000    11.00000    0.05000\n"
                            "C2    1    0.500000    0.100000    0.100000    11.00000    0.05000\n";
  const std::string disordered = "PART 1\nC1    1    0.000000    0.100000    0.100000    21.00000    0.05000\n"
                                 "PART 2\nC2    1    0.500000    0.100000    0.100000   -21.00000    0.05000\nPART 0\n";
  const Scratch scratch;
  scratch.put("chain.res", head + atoms + "HKLF 4\nEND\n");
  scratch.put("parts.res", head + disordered + "HKLF 4\nEND\n");
  EXPECT_EQ(runcommand(scratch, {"-o", "out.res", "chain.res"}).errors,
            "chain.res: 2 atoms read\n"
            "  fragment 1: 2 atoms, sorted from C1, polymer\n"
            "written to out.res\n");
  EXPECT_EQ(runcommand(scratch, {"-o", "out.res", "parts.res"}).errors,
            "parts.res: 2 atoms read\n"
            "  fragment 1: 2 atoms, sorted from C1\n"
            "written to out.res\n");
}

}  // namespace
