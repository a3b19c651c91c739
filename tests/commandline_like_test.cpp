// --like through the built program: a molecule shuffled and renamed gets the reference's order
// and names back, hydrogens and extra molecules are named after them, and what is refused, each
// to exact bytes and exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/runprogram.hpp"

namespace {

// The reference: 2-chloroethanol in its own order and a water without hydrogens.
const std::string kReference = R"(TITL ref: 2-chloroethanol and a water
CELL 0.71073 10 10 10 90 90 90
ZERR 1 0.001 0.001 0.001 0 0 0
LATT -1
SFAC C H N O CL
UNIT 2 5 0 2 1
L.S. 4
FVAR 1.0
CL1   5   0.100000   0.100000   0.100000 11.00000 0.05000
C1    1   0.277000   0.100000   0.100000 11.00000 0.05000
AFIX 23
H1A   2   0.295000   0.050000   0.185000 11.00000 -1.2
H1B   2   0.295000   0.050000   0.015000 11.00000 -1.2
AFIX 0
C2    1   0.330000   0.244000   0.100000 11.00000 0.05000
AFIX 23
H2A   2   0.312000   0.294000   0.185000 11.00000 -1.2
H2B   2   0.312000   0.294000   0.015000 11.00000 -1.2
AFIX 0
O1    4   0.472000   0.244000   0.100000 11.00000 0.05000
H1    2   0.500000   0.324000   0.100000 11.00000 -1.5
O2    4   0.700000   0.700000   0.700000 11.00000 0.05000
HKLF 4
END
)";

// Another data set of it: atoms moved by up to 0.01 A, listed in another order under other
// names (the riding hydrogens of C7 the other way round), the water with its hydrogens, and an
// acetonitrile the reference does not have.
const std::string kInput = R"(TITL in: 2-chloroethanol, a water and acetonitrile
CELL 0.71073 10 10 10 90 90 90
ZERR 1 0.001 0.001 0.001 0 0 0
LATT -1
SFAC C H N O CL
UNIT 4 10 1 2 1
DFIX 0.84 O5 H9
HTAB O5 O3
L.S. 4
FVAR 1.0
O3    4   0.701000   0.699000   0.700000 11.00000 0.05000
H31   2   0.780000   0.740000   0.700000 11.00000 -1.5
H32   2   0.640000   0.760000   0.700000 11.00000 -1.5
O5    4   0.472000   0.245000   0.101000 11.00000 0.05000
H9    2   0.500000   0.324000   0.100000 11.00000 -1.5
C7    1   0.331000   0.244000   0.100000 11.00000 0.05000
AFIX 23
H7A   2   0.312000   0.294000   0.015000 11.00000 -1.2
H7B   2   0.312000   0.294000   0.185000 11.00000 -1.2
AFIX 0
CL2   5   0.100000   0.101000   0.100000 11.00000 0.05000
C3    1   0.277000   0.100000   0.099000 11.00000 0.05000
AFIX 23
H3A   2   0.295000   0.050000   0.185000 11.00000 -1.2
H3B   2   0.295000   0.050000   0.015000 11.00000 -1.2
AFIX 0
N4    3   0.361000   0.600000   0.600000 11.00000 0.05000
C5    1   0.246000   0.600000   0.600000 11.00000 0.05000
C6    1   0.100000   0.600000   0.600000 11.00000 0.05000
HKLF 4
END
)";

// The input in the reference's order and names; the water's hydrogens are named after their
// parent O2 with the letters C2's hydrogens leave; the acetonitrile numbered after the reference's
// highest numbers, behind everything matched.
const std::string kNamedLike = R"(TITL in: 2-chloroethanol, a water and acetonitrile
CELL 0.71073 10 10 10 90 90 90
ZERR 1 0.001 0.001 0.001 0 0 0
LATT -1
SFAC C H N O CL
UNIT 4 10 1 2 1
DFIX 0.84 O1 H1
HTAB O1 O2
L.S. 4
FVAR 1.0
CL1   5   0.100000   0.101000   0.100000 11.00000 0.05000
C1    1   0.277000   0.100000   0.099000 11.00000 0.05000
AFIX 23
H1A   2   0.295000   0.050000   0.185000 11.00000 -1.2
H1B   2   0.295000   0.050000   0.015000 11.00000 -1.2
AFIX 0
C2    1   0.331000   0.244000   0.100000 11.00000 0.05000
AFIX 23
H2B   2   0.312000   0.294000   0.015000 11.00000 -1.2
H2A   2   0.312000   0.294000   0.185000 11.00000 -1.2
AFIX 0
O1    4   0.472000   0.245000   0.101000 11.00000 0.05000
H1    2   0.500000   0.324000   0.100000 11.00000 -1.5
O2    4   0.701000   0.699000   0.700000 11.00000 0.05000
H2C   2   0.780000   0.740000   0.700000 11.00000 -1.5
H2D   2   0.640000   0.760000   0.700000 11.00000 -1.5
C3    1   0.100000   0.600000   0.600000 11.00000 0.05000
C4    1   0.246000   0.600000   0.600000 11.00000 0.05000
N1    3   0.361000   0.600000   0.600000 11.00000 0.05000
HKLF 4
END
)";

// The parenthesis after an atom count stands where a fragment has hydrogens: fragment 1 has 9
// atoms, 4 of them non-hydrogen, while the acetonitrile's 3 are all non-hydrogen and get none. The
// 0.008 is what remains once one molecule is laid over the other: the plain shifts of CL1, C1, C2
// and O1 are 0.010, 0.010, 0.010 and 0.014 A, a root mean square of 0.011. One atom can be laid
// exactly on another, so the water gives 0.000 although its oxygen was shifted too.
const std::string kReport =
    "in.res: 15 atoms read\n"
    "  fragment 1: 9 atoms (4 non-hydrogen), sorted from CL1\n"
    "  fragment 2: 3 atoms (1 non-hydrogen), sorted from O2\n"
    "  fragment 3: 3 atoms, sorted from C3\n"
    "  molecule CL1 (4 non-hydrogen atoms): like the reference's molecule 1 (CL1), r.m.s. deviation 0.008 \u00c5\n"
    "  molecule O2 (1 non-hydrogen atom): like the reference's molecule 2 (O2), r.m.s. deviation 0.000 \u00c5\n"
    "  molecule C3 (3 non-hydrogen atoms): unmatched, numbered after the reference's names\n";

// One line per atom in the order of the output, not of the input: old name, residue number (0, as
// the input has no RESI) and new name. H7A becomes H2B because it lies at z = 0.015, where the
// reference has H2B; it stays ahead of H7B, so H2B precedes H2A here and in kNamedLike. C6 and C5
// continue after the reference's C2 as C3 and C4, and N4 becomes N1 because the reference has no
// nitrogen.
const std::string kTable =
    "CL2       0  CL1\n"
    "C3        0  C1\n"
    "H3A       0  H1A\n"
    "H3B       0  H1B\n"
    "C7        0  C2\n"
    "H7A       0  H2B\n"
    "H7B       0  H2A\n"
    "O5        0  O1\n"
    "H9        0  H1\n"
    "O3        0  O2\n"
    "H31       0  H2C\n"
    "H32       0  H2D\n"
    "C6        0  C3\n"
    "C5        0  C4\n"
    "N4        0  N1\n";

// A file of waters (without their hydrogens) in a cubic cell of 10 A.
std::string waters(const std::string& title, const std::string& atoms) {
  return "TITL " + title + "\n"
         "CELL 0.71073 10 10 10 90 90 90\nZERR 1 0.001 0.001 0.001 0 0 0\nLATT -1\nSFAC C H N O\nUNIT 1 1 1 2\n"
         "L.S. 4\nFVAR 1.0\n" + atoms + "HKLF 4\nEND\n";
}

// A run that writes its file: status 0, nothing on standard output, this report.
void expectwritten(const Scratch& scratch, const std::vector<std::string>& arguments, const std::string& report) {
  // The report goes to standard error and is compared there in full, so `report` has to include
  // the closing "written to" line. Standard output must stay empty because the callers send the
  // sorted file elsewhere with -o.
  const RunResult run = runcommand(scratch, arguments);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(run.errors, report);
}

// googletest builds a new fixture object for each test, so each one starts with its own scratch_
// holding unchanged copies of the reference and the input, whatever another test wrote.
class Like : public testing::Test {
 protected:
  void SetUp() override {
    scratch_.put("ref.res", kReference);
    scratch_.put("in.res", kInput);
  }
  // Tests put and fetch files by the same relative names they pass to the program, and those names
  // come back in its messages, which is why the expected texts can be fixed strings.
  Scratch scratch_;
};

TEST_F(Like, TakesTheReferencesOrderAndNamesAndNamesTheRestAfterThem) {
  // The report does not mention names.txt: asking for the map adds a file but no line, so the
  // expected text is the plain report and the line for out.res.
  expectwritten(scratch_, {"--like", "ref.res", "--rename-map", "names.txt", "-o", "out.res", "in.res"},
                kReport + "written to out.res\n");
  // The comparison reaches beyond the atom lines. DFIX and HTAB name atoms, so "DFIX 0.84 O5 H9"
  // has to come out as "DFIX 0.84 O1 H1" and "HTAB O5 O3" as "HTAB O1 O2"; a renaming that missed
  // them would leave restraints pointing at other atoms. The coordinates remain the input's.
  EXPECT_EQ(scratch_.get("out.res"), kNamedLike);
  EXPECT_EQ(scratch_.get("names.txt"), kTable);
  // Both files that were read must be byte for byte what SetUp put there; the result belongs in
  // out.res alone.
  EXPECT_EQ(scratch_.get("ref.res"), kReference);
  EXPECT_EQ(scratch_.get("in.res"), kInput);
}

// Looks for one unbroken stretch of the JSON, so the order of the keys and the absence of spaces
// are fixed as well as the values, while the text before and after it stays free. The atoms are
// listed by their new names without hydrogens. An unmatched molecule has a null reference, no
// "rmsd" or "inverted" key, and all its atoms under "unmatched". The list of renamings starts with
// CL2, the first line of kTable.
TEST_F(Like, JsonTellsEachMoleculesMatch) {
  const RunResult run = runcommand(scratch_, {"--like", "ref.res", "--json", "-o", "out.res", "in.res"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.errors.find(R"("matched":[{"atoms":["CL1","C1","C2","O1"],"reference":{"molecule":1,"start":"CL1"},)"
                            R"("rmsd":0.008,"inverted":false,"unmatched":[]},)"
                            R"({"atoms":["O2"],"reference":{"molecule":2,"start":"O2"},"rmsd":0.0,"inverted":false,"unmatched":[]},)"
                            R"({"atoms":["C3","C4","N1"],"reference":null,"unmatched":["C3","C4","N1"]}],)"
                            R"("renamed":[{"residue":0,"old":"CL2","new":"CL1"},)"),
            std::string::npos)
      << run.errors;
}

// Under --check the status is the answer: 0 when the file would come out unchanged, 1 when --like
// would change it. The output of the first test has to pass, so running --like on its own result
// changes nothing, even for the hydrogens and the acetonitrile whose names were made up rather
// than taken from the reference.
TEST_F(Like, TheCheckSaysWhetherTheFileHasTheReferencesOrderAndNames) {
  scratch_.put("named.res", kNamedLike);
  const RunResult named = runcommand(scratch_, {"--like", "ref.res", "--check", "-q", "named.res"});
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(named.errors, "");
  // Without -q the full report comes first and the verdict last, in the place where a writing run
  // says "written to".
  const RunResult input = runcommand(scratch_, {"--like", "ref.res", "--check", "in.res"});
  EXPECT_EQ(input.status, 1);
  EXPECT_EQ(input.errors, kReport + "not sorted and named: --like would change it\n");
  // A file like itself is its own reference.
  EXPECT_EQ(runcommand(scratch_, {"--like", "named.res", "--check", "-q", "named.res"}).status, 0);
}

// Two atoms may both be called O1 as long as their residues differ, as in this reference. The
// input has no RESI, so both its waters are in residue 0, and taking the reference's names would
// give O1 twice there.
TEST_F(Like, ANameThatWouldStandTwiceInOneResidueIsRefused) {
  scratch_.put("waters.res", waters("ref: two waters of the class HOH",
                                  "RESI 1 HOH\n"
                                  "O1    4   0.200000   0.200000   0.200000 11.00000 0.05000\n"
                                  "RESI 2 HOH\n"
                                  "O1    4   0.700000   0.700000   0.700000 11.00000 0.05000\n"));
  // The same two places as in the reference, so both waters find a partner and the clash comes
  // from the names alone.
  scratch_.put("two.res", waters("in: two waters in no residue",
                                  "O8    4   0.200000   0.200000   0.200000 11.00000 0.05000\n"
                                  "O9    4   0.700000   0.700000   0.700000 11.00000 0.05000\n"));
  const RunResult run = runcommand(scratch_, {"--like", "waters.res", "-o", "out.res", "two.res"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "fragsort: two.res:10: cannot rename: O8 and O9 would both be named O1 in residue 0\n");
  EXPECT_FALSE(scratch_.has("out.res"));
}

// The oxygen is split over two sites whose occupancies are tied to the second free variable: 21
// means 0.6 and -21 means 1 - 0.6 = 0.4. O8 lies exactly on the reference's O1 and takes its name,
// although PART 2 with O9 is listed first. O9 has no counterpart, so it is left out of the
// deviation, which stays 0.000, and is given a new name.
TEST_F(Like, ABlockTheReferenceDoesNotHaveIsMatchedWithoutAndNamedAfterIt) {
  const std::string split = R"(TITL in: 2-chloroethanol with its oxygen over two sites
CELL 0.71073 10 10 10 90 90 90
ZERR 1 0.001 0.001 0.001 0 0 0
LATT -1
SFAC C H N O CL
UNIT 2 0 0 2 1
L.S. 4
FVAR 1.0 0.6
C7    1   0.330000   0.244000   0.100000 11.00000 0.05000
PART 2
O9    4   0.380000   0.355000   0.160000 -21.00000 0.05000
PART 1
O8    4   0.472000   0.244000   0.100000 21.00000 0.05000
PART 0
CL4   5   0.100000   0.100000   0.100000 11.00000 0.05000
C5    1   0.277000   0.100000   0.100000 11.00000 0.05000
HKLF 4
END
)";
  scratch_.put("split.res", split);
  // All five atoms are non-hydrogen, so the count has no parenthesis. The unmatched atom is
  // reported by its new name, O3, not as O9.
  expectwritten(scratch_, {"--like", "ref.res", "-o", "out.res", "split.res"},
                "split.res: 5 atoms read\n"
                "  fragment 1: 5 atoms, sorted from CL1\n"
                "  molecule CL1 (5 non-hydrogen atoms): like the reference's molecule 1 (CL1), r.m.s. deviation 0.000 \u00c5; "
                "1 atom unmatched: O3\n"
                "written to out.res\n");
  // O3: the reference's highest oxygen is O2.
  EXPECT_EQ(scratch_.get("out.res"), split.substr(0, split.find("C7 ")) + R"(CL1   5   0.100000   0.100000   0.100000 11.00000 0.05000
C1    1   0.277000   0.100000   0.100000 11.00000 0.05000
C2    1   0.330000   0.244000   0.100000 11.00000 0.05000
PART 1
O1    4   0.472000   0.244000   0.100000 21.00000 0.05000
PART 2
O3    4   0.380000   0.355000   0.160000 -21.00000 0.05000
PART 0
HKLF 4
END
)");
}

// A lone oxygen fits either water of the reference equally well, so the shape cannot decide.
// Position does: O8 at 0.7 becomes O2 and O9 at 0.2 becomes O1. Pairing in the order of the lists
// would give the opposite names and still a deviation of zero.
TEST_F(Like, CopiesOfOneMoleculeInOnePlaceArePairedByPlaceWhateverTheirOrder) {
  scratch_.put("waters.res", waters("ref: two waters",
                                  "O1    4   0.200000   0.200000   0.200000 11.00000 0.05000\n"
                                  "O2    4   0.700000   0.700000   0.700000 11.00000 0.05000\n"));
  scratch_.put("swapped.res", waters("in: two waters listed the other way round",
                                  "O8    4   0.700000   0.700000   0.700000 11.00000 0.05000\n"
                                  "O9    4   0.200000   0.200000   0.200000 11.00000 0.05000\n"));
  const RunResult run = runcommand(scratch_, {"--like", "waters.res", "-q", "-o", "out.res", "swapped.res"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  // The title must stay the input's, which shows that only the atoms' order and names are taken
  // from the reference.
  EXPECT_EQ(scratch_.get("out.res"), waters("in: two waters listed the other way round",
                                             "O1    4   0.200000   0.200000   0.200000 11.00000 0.05000\n"
                                             "O2    4   0.700000   0.700000   0.700000 11.00000 0.05000\n"));
}

// Dichloromethane fits itself with its chlorine atoms either way round: the atoms in the
// reference's places take their names, and the report starts the fragment where it is written.
TEST_F(Like, AMoleculeListedOtherwiseTakesTheNamesOfTheAtomsInItsPlaces) {
  // TITL is left out because the two files differ in it; the rest of the header is shared, so any
  // other difference between them lies in the atom lines.
  const std::string head = "CELL 0.71073 10 10 10 90 90 90\nZERR 1 0.001 0.001 0.001 0 0 0\nLATT -1\nSFAC C H CL\nUNIT 1 2 2\nL.S. 4\nFVAR 1.0\n";
  // Both C-Cl distances are 1.77 A: 0.177 x 10 for CL1, and the root of 0.59 squared plus 1.67
  // squared for CL2. Swapping the chlorines therefore fits equally well, and the deviation alone
  // cannot tell them apart.
  const std::string named =
      "C1    1   0.300000   0.300000   0.300000 11.00000 0.05000\n"
      "CL1   3   0.477000   0.300000   0.300000 11.00000 0.05000\n"
      "CL2   3   0.241000   0.467000   0.300000 11.00000 0.05000\n";
  scratch_.put("dcm.res", "TITL ref\n" + head + named + "HKLF 4\nEND\n");
  // CL5 is listed first but stands where the reference has CL2, and CL6 stands where it has CL1.
  // Naming by list order would turn CL5 into CL1; naming by place reproduces `named` exactly,
  // which the last expectation checks.
  scratch_.put("other.res", "TITL in\n" + head +
                                "CL5   3   0.241000   0.467000   0.300000 11.00000 0.05000\n"
                                "CL6   3   0.477000   0.300000   0.300000 11.00000 0.05000\n"
                                "C9    1   0.300000   0.300000   0.300000 11.00000 0.05000\n"
                                "HKLF 4\nEND\n");
  expectwritten(scratch_, {"--like", "dcm.res", "-o", "out.res", "other.res"},
                "other.res: 3 atoms read\n"
                "  fragment 1: 3 atoms, sorted from C1\n"
                "  molecule C1 (3 non-hydrogen atoms): like the reference's molecule 1 (C1), r.m.s. deviation 0.000 \u00c5\n"
                "written to out.res\n");
  EXPECT_EQ(scratch_.get("out.res"), "TITL in\n" + head + named + "HKLF 4\nEND\n");
}

// Bromochlorofluoromethane and its mirror image elsewhere in the cell: no rotation fits, the
// inversion does, and the report says so.
TEST_F(Like, AMirrorImageIsMatchedInvertedAndTheReportSaysSo) {
  // The type numbers in the atom lines follow this SFAC: 1 C, 2 H, 3 F, 4 CL, 5 BR.
  const std::string head = "CELL 0.71073 10 10 10 90 90 90\nZERR 1 0.001 0.001 0.001 0 0 0\nLATT -1\nSFAC C H F CL BR\n"
                           "UNIT 1 1 1 1 1\nL.S. 4\nFVAR 1.0\n";
  scratch_.put("r.res", "TITL ref\n" + head +
                            "C1    1   0.300000   0.300000   0.300000 11.00000 0.05000\n"
                            "H1    2   0.242300   0.242300   0.357700 11.00000 -1.2\n"
                            "F1    3   0.377900   0.377900   0.377900 11.00000 0.05000\n"
                            "CL1   4   0.402200   0.197800   0.197800 11.00000 0.05000\n"
                            "BR1   5   0.188000   0.412000   0.188000 11.00000 0.05000\n"
                            "HKLF 4\nEND\n");
  // Each x is 0.9 minus the reference's, with y and z unchanged: C 0.3 to 0.6, F 0.3779 to 0.5221,
  // BR 0.188 to 0.712. That is a reflection, and the four non-hydrogen atoms do not lie in one
  // plane, so they cannot be turned onto the reference without inverting.
  scratch_.put("s.res", "TITL in\n" + head +
                            "BR4   5   0.712000   0.412000   0.188000 11.00000 0.05000\n"
                            "CL3   4   0.497800   0.197800   0.197800 11.00000 0.05000\n"
                            "F2    3   0.522100   0.377900   0.377900 11.00000 0.05000\n"
                            "C5    1   0.600000   0.300000   0.300000 11.00000 0.05000\n"
                            "H5    2   0.657700   0.242300   0.357700 11.00000 -1.2\n"
                            "HKLF 4\nEND\n");
  expectwritten(scratch_, {"--like", "r.res", "-o", "out.res", "s.res"},
                "s.res: 5 atoms read\n"
                "  fragment 1: 5 atoms (4 non-hydrogen), sorted from C1\n"
                "  molecule C1 (4 non-hydrogen atoms): like the reference's molecule 1 (C1), r.m.s. deviation 0.000 \u00c5, "
                "inverted\n"
                "written to out.res\n");
  // Inversion serves the comparison alone: the atoms are written with the input's coordinates, so
  // the molecule keeps its own handedness. H5 follows its parent to the front and becomes H1.
  EXPECT_EQ(scratch_.get("out.res"), "TITL in\n" + head +
                                         "C1    1   0.600000   0.300000   0.300000 11.00000 0.05000\n"
                                         "H1    2   0.657700   0.242300   0.357700 11.00000 -1.2\n"
                                         "F1    3   0.522100   0.377900   0.377900 11.00000 0.05000\n"
                                         "CL1   4   0.497800   0.197800   0.197800 11.00000 0.05000\n"
                                         "BR1   5   0.712000   0.412000   0.188000 11.00000 0.05000\n"
                                         "HKLF 4\nEND\n");
}

// One refused command line with the whole of standard error it must give. The status is kept per
// case because the same fault can end in 1 or 2, depending on --check.
struct RefusedCase {
  std::vector<std::string> arguments;
  int status = 0;
  std::string errors;
};

TEST_F(Like, AReferenceThatCannotBeReadAndOptionsThatDoNotGoWithIt) {
  std::string bad = kReference;
  bad.replace(bad.find("0.277000   0.100000"), 19, "0.277000   0.1x0000");
  scratch_.put("bad.res", bad);
  // Cuts the reference just before its first atom and closes it properly, so the lack of atoms is
  // the only thing wrong with it.
  scratch_.put("empty.res", kReference.substr(0, kReference.find("CL1")) + "HKLF 4\nEND\n");
  // Faults in files end with status 1 and one line; options that contradict each other end with 2
  // and the pointer to --help. Under --check the unreadable reference gives 2 instead, because 1
  // there already means that the file would change.
  const std::vector<RefusedCase> cases{
      {{"--like", "bad.res", "-o", "out.res", "in.res"}, 1, "fragsort: bad.res:10: atom C1: number '0.1x0000' cannot be read\n"},
      {{"--like", "missing.res", "-o", "out.res", "in.res"}, 1, "fragsort: missing.res: cannot read: no such file\n"},
      {{"--like", "bad.res", "--check", "in.res"}, 2, "fragsort: bad.res:10: atom C1: number '0.1x0000' cannot be read\n"},
      {{"--like", "empty.res", "-o", "out.res", "in.res"}, 1, "fragsort: empty.res: has no atoms to take an order and names from\n"},
      {{"--like", "ref.res", "-o", "ref.res", "in.res"}, 1,
       "fragsort: ref.res: is the reference file too, which --like only reads\n"},
      {{"--like", "ref.res", "--classic", "in.res"}, 2,
       "fragsort: --like and --classic exclude each other\nTry 'fragsort --help' for more information.\n"},
      {{"--like", "ref.res", "--stats", "in.res"}, 2,
       "fragsort: --stats writes no file: it goes with none of --in-place, --output, --classic, --rename, --like\n"
       "Try 'fragsort --help' for more information.\n"},
      {{"--like", "-", "-"}, 2,
       "fragsort: --like - and INPUT - cannot both read standard input\nTry 'fragsort --help' for more information.\n"},
  };
  // The cases share one directory, so an out.res left by one would fail the later ones too.
  // Reading ref.res back matters most for the case that names it as the output.
  for (const RefusedCase& refused : cases) {
    const RunResult run = runcommand(scratch_, refused.arguments);
    EXPECT_EQ(run.status, refused.status) << refused.errors;
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(run.errors, refused.errors);
    EXPECT_FALSE(scratch_.has("out.res"));
    EXPECT_EQ(scratch_.get("ref.res"), kReference);
  }
}

}  // namespace
