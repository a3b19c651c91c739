// Doubtful input, run whole: every doubt the command line notices in an input or in its start
// atoms is one warning line with the file and line, the file is still sorted and written, and
// under --strict the warnings fail it and nothing is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/runprogram.hpp"

namespace {

const std::string kHead = "TITL doubts\nCELL 0.71073 10 11 12 90 90 90\nSFAC C H N O\nUNIT 4 4 4 4\nFVAR 1.0 0.5\n";
// With a = 10 A the steps of 0.15 in x put C1, C2 and N1 in a chain with bonds of 1.5 A, so they
// form one fragment.
const std::string kC1 = "C1 1 0.10 0.20 0.30 11 0.02\n";
const std::string kC2 = "C2 1 0.25 0.20 0.30 11 0.02\n";
const std::string kN1 = "N1 3 0.40 0.20 0.30 11 0.02\n";
// H1 is 0.83 A from C1, and Q1 is far from everything. HKLF and END close the file, which keeps
// the warning about a file cut short out of the cases.
const std::string kRest = "H1 2 0.05 0.26 0.30 11 -1.2\nQ1 1 0.70 0.70 0.70 11 0.05 1.2\nHKLF 4\nEND\n";
const std::string kFile = kHead + kC1 + kC2 + kN1 + kRest;  // atoms on lines 6 to 10

// A cation with a BF4 anion behind it; `same` stands before the first atom.
std::string withanion(const std::string& same, const std::string& firstatoms) {
  return "TITL doubts\nCELL 0.71073 10 11 12 90 90 90\nSFAC C H N B F\nUNIT 4 4 4 4 4\n" + same + "FVAR 1.0\n" +
         firstatoms +
         "B1 4 0.60 0.60 0.60 11 0.03\nF1 5 0.72 0.60 0.60 11 0.03\nF2 5 0.48 0.60 0.60 11 0.03\n"
         "F3 5 0.60 0.71 0.60 11 0.03\nF4 5 0.60 0.60 0.71 11 0.03\nRESI 0\nHKLF 4\nEND\n";
}
const std::string kCation = kC1 + kC2 + kN1;

// Stands in out.res before each run, so a file that was not written can be told from one that was.
const std::string kOld = "old content\n";

struct Doubt {
  const char* what;
  std::string input;
  std::vector<std::string> arguments;  // besides -q, -o out.res and in.res
  std::string warnings;                // standard error of the plain run, every line of it
};

// Cases with empty warnings mark where a doubt ends: C2 in both PART 1 and PART 2 is fine, but a
// C1 outside any PART clashes with those inside. Names are compared without regard to case, as c1
// counts as a third C1, and the warning stands at the second atom of the name. The coordinate
// 10.25 is a fixed one and 20.4 uses the second free variable, while 40.5 would need a fourth.
// Doubts about start atoms have no line number, as they come from the command line.
const std::vector<Doubt> kDoubts{
    {"two atoms of one name", kHead + kC1 + "C1 1 0.25 0.20 0.30 11 0.02\n" + kN1 + kRest, {},
     "fragsort: in.res:7: warning: 2 atoms are named C1 (lines 6 and 7): an instruction naming C1 is ambiguous\n"},
    {"three atoms of one name in a residue, one of them in a PART",
     kHead + "RESI 3 MOL\n" + kC1 + "PART 1\nC1 1 0.25 0.20 0.30 11 0.02\nPART 2\nc1 1 0.40 0.20 0.30 11 0.02\nPART 0\n" +
         kRest,
     {},
     "fragsort: in.res:9: warning: 3 atoms are named C1 in residue 3 (lines 7, 9 and 11): an instruction naming C1 "
     "is ambiguous\n"},
    {"alternatives of one site named alike in PART 1 and PART 2",
     kHead + kC1 + "PART 1\nC2 1 0.25 0.20 0.30 21 0.02\nPART 2\nC2 1 0.25 0.22 0.30 -21 0.02\nPART 0\n" + kRest, {},
     ""},
    {"an SFAC label that is no element", "TITL doubts\nCELL 0.71073 10 11 12 90 90 90\nSFAC C H N Zz\nUNIT 4 4 4 4\n"
     "FVAR 1.0\n" + kC1 + kC2 + "Zz1 4 0.40 0.20 0.30 11 0.02\nZz2 4 0.40 0.30 0.30 11 0.02\n" + kRest, {},
     "fragsort: in.res:3: warning: SFAC entry 4 (Zz) names no element: its 2 atoms have no covalent radius, so "
     "their bonds are judged with a stand-in radius\n"},
    {"an atom far outside the cell", kHead + kC1 + "C2 1 12345.67 0.20 0.30 11 0.02\n" + kN1 + kRest, {},
     "fragsort: in.res:7: warning: atom C2 stands far outside the cell: x = 12345.67 is no coordinate between -10 "
     "and 10, nor one a free variable gives\n"},
    {"a coordinate of a free variable the FVAR line does not give",
     kHead + kC1 + kC2 + "N1 3 0.40 0.20 40.5 11 0.02\n" + kRest, {},
     "fragsort: in.res:8: warning: atom N1 stands far outside the cell: z = 40.5 is no coordinate between -10 and 10, "
     "nor one a free variable gives\n"},
    {"coordinates fixed and tied to a free variable the FVAR line gives",
     kHead + kC1 + "C2 1 10.25 0.20 9.7 11 0.02\nN1 3 0.40 20.4 0.30 11 0.02\n" + kRest, {}, ""},
    {"a name that reads as another element than its type", kHead + kC1 + kC2 + "C5 3 0.40 0.20 0.30 11 0.02\n" + kRest,
     {},
     "fragsort: in.res:8: warning: atom C5: its name reads as C, but its SFAC type is N (SFAC number 3)\n"},
    {"names that start with their type's symbol or read as hydrogen",
     "TITL doubts\nCELL 0.71073 10 11 12 90 90 90\nSFAC C H Cl Cu D\nUNIT 4 4 4 4 4\nFVAR 1.0\n"
     "CA 1 0.10 0.20 0.30 11 0.02\nCL1 3 0.25 0.20 0.30 11 0.02\nCu1 4 0.40 0.20 0.30 11 0.02\n"
     "HO1 2 0.05 0.26 0.30 11 -1.2\nD1 2 0.05 0.16 0.30 11 -1.2\nH2 5 0.05 0.20 0.38 11 -1.2\nHKLF 4\nEND\n",
     {}, ""},
    {"a start atom that is a hydrogen", kFile, {"-s", "H1"},
     "fragsort: in.res: warning: start atom H1 is a hydrogen, which starts no fragment: its fragment is sorted from "
     "C1\n"},
    {"a start atom that is a Q-peak", kFile, {"-s", "q1"},
     "fragsort: in.res: warning: start atom q1 is a Q-peak, which the sort passes over\n"},
    {"a start atom that names no atom", kFile, {"-s", "X9"}, "fragsort: in.res: warning: no atom is named X9\n"},
    {"a second start atom in one fragment", kFile, {"-s", "N1", "-s", "C2"},
     "fragsort: in.res: warning: start atom C2 stands in the fragment of start atom N1, named before it: the fragment "
     "is sorted from N1\n"},
    {"a class SAME before the first atom that governs atoms of no residue of its class",
     withanion("SAME_BF4 B1 > F4\n", kCation + "RESI 1 BF4\n"), {},
     "fragsort: in.res:5: warning: SAME_BF4 stands before the first atom, so it governs the first atoms of the list, "
     "from C1 on line 7, which are not of class BF4: it most likely belongs before the first BF4 residue (RESI on "
     "line 10)\n"},
    {"a class SAME before the first atom that governs its class's first residue",
     withanion("SAME_BF4 B1 > F4\n", "RESI 1 BF4\n"), {}, ""},
};

// The atom lines of a file (a name, then numbers only), sorted: what a sort may not lose.
std::vector<std::string> atomlines(const std::string& text) {
  // Takes the first word as the name and then reads numbers until one fails. The line counts if at
  // least four were read and the reading stopped at its end: "C1 1 0.10 0.20 0.30 11 0.02" gives
  // six, while "RESI 3 MOL" stops at a word. CELL and UNIT lines pass too, which does no harm
  // because both sides of the comparison have them. Sorting removes the order that the program
  // changes; repeated lines are kept, so losing one of two equal atoms would show.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string name;
    double number = 0;
    int count = 0;
    fields >> name;
    while (fields >> number) ++count;
    if (count >= 4 && fields.eof()) lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Each warning is one line ending in a line break, so this is the number of warnings.
size_t countlines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// Each case runs twice with the same arguments, first plainly and then with --strict added. The
// plain run must succeed whatever it warns of; the strict one must repeat the same warnings and
// then fail, or succeed silently if there were none.
TEST(CommandLineWarnings, EveryDoubtIsWarnedWithItsLineAndFailsTheFileOnlyUnderStrict) {
  for (const Doubt& doubt : kDoubts) {
    SCOPED_TRACE(doubt.what);
    const Scratch scratch;
    scratch.put("in.res", doubt.input);
    scratch.put("out.res", kOld);
    std::vector<std::string> plain = doubt.arguments;
    plain.insert(plain.end(), {"-q", "-o", "out.res", "in.res"});
    const RunResult run = runcommand(scratch, plain);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, doubt.warnings);
    EXPECT_EQ(run.console, "");
    // Sorted all the same: every atom line written, none lost.
    EXPECT_EQ(atomlines(scratch.get("out.res")), atomlines(doubt.input));

    // The plain run has replaced out.res, so the old text is put back to show whether the strict
    // run writes.
    scratch.put("out.res", kOld);
    std::vector<std::string> strict = plain;
    strict.insert(strict.begin(), "--strict");
    const RunResult refused = runcommand(scratch, strict);
    const size_t count = countlines(doubt.warnings);
    // Follows the program's wording: one line gives "the warning", two would give "the 2
    // warnings".
    const std::string which = count == 1 ? "the warning" : "the " + std::to_string(count) + " warnings";
    EXPECT_EQ(refused.status, count == 0 ? 0 : 1);
    EXPECT_EQ(refused.errors,
              count == 0 ? "" : doubt.warnings + "fragsort: in.res: not written: --strict makes " + which + " above a failure\n");
    // Without a warning --strict writes as usual, and the old text is rightly gone.
    if (count > 0) {
      EXPECT_EQ(scratch.get("out.res"), kOld);
    }
    EXPECT_EQ(scratch.get("in.res"), doubt.input);
  }
}

// Several doubts read down the file, the file's own first, then the start atoms'; the JSON
// report carries the same words, each led by its line.
TEST(CommandLineWarnings, SeveralDoubtsReadDownTheFileAndAppearInTheJsonReport) {
  const std::string input = kHead + "C5 3 0.10 0.20 0.30 11 0.02\n" + kC2 + "C2 1 0.40 0.20 0.30 11 0.02\n" +
                            "H1 2 0.05 0.26 0.30 11 -1.2\n";  // cut short too
  const Scratch scratch;
  scratch.put("in.res", input);
  const RunResult run = runcommand(scratch, {"-q", "-s", "H1", "-o", "out.res", "in.res"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors,
            "fragsort: in.res: warning: no HKLF or END: the file may be cut short\n"
            "fragsort: in.res:6: warning: atom C5: its name reads as C, but its SFAC type is N (SFAC number 3)\n"
            "fragsort: in.res:8: warning: 2 atoms are named C2 (lines 7 and 8): an instruction naming C2 is ambiguous\n"
            "fragsort: in.res: warning: start atom H1 is a hydrogen, which starts no fragment: its fragment is sorted "
            "from C5\n");
  const RunResult json = runcommand(scratch, {"--json", "-s", "H1", "-o", "out.res", "in.res"});
  EXPECT_EQ(nlohmann::json::parse(json.errors)["warnings"],
            nlohmann::json({"no HKLF or END: the file may be cut short",
                            "line 6: atom C5: its name reads as C, but its SFAC type is N (SFAC number 3)",
                            "line 8: 2 atoms are named C2 (lines 7 and 8): an instruction naming C2 is ambiguous",
                            "start atom H1 is a hydrogen, which starts no fragment: its fragment is sorted from C5"}));
}

}  // namespace
