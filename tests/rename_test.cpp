// --rename through the built program: the renamed file, its report, the table of names, the
// check, and the files and options it refuses, each to exact bytes and exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/runprogram.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(FRAGSORT_TESTDATA) / "rename";

// named.res: an amino alcohol whose ethyl end is disordered over PART 1 and 2, riding
// hydrogens, two waters of the class HOH (the second listed with its hydrogens swapped), and
// instructions in every form: an EQIV suffix, a range, a class instruction, residue suffixes,
// an element reference, a remark, a FRAG block and a remark after HKLF.
class Renamed : public testing::Test {
 protected:
  void SetUp() override { scratch_.put("in.res", readfile(kFixtures / "named.res")); }
  std::string renamed() const { return readfile(kFixtures / "named.renamed.res"); }
  Scratch scratch_;
};

TEST_F(Renamed, WritesNamesAlongTheOrderAndEveryInstructionWithThem) {
  const RunResult run = runcommand(scratch_, {"--rename", "-o", "out.res", "in.res"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(run.errors,
            "in.res: 23 atoms read\n"
            "  fragment 1: 17 atoms (6 non-hydrogen), sorted from O1\n"
            "  fragment 2: 3 atoms (1 non-hydrogen), sorted from O1_1\n"
            "  fragment 3: 3 atoms (1 non-hydrogen), sorted from O1_2\n"
            "  written again: line 10 (RIGU), C9 > C12: its atoms no longer stand together\n"
            "written to out.res\n");
  EXPECT_EQ(scratch_.get("out.res"), renamed());
}

TEST_F(Renamed, TheReportAndTheTableGiveEveryAtomsOldAndNewName) {
  const RunResult run = runcommand(scratch_, {"--rename", "-l", "--rename-map", "names.txt", "-o", "out.res", "in.res"});
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string table =
      "O3        0  O1\n"
      "C9        0  C1\n"
      "H9A       0  H1A\n"
      "H9B       0  H1B\n"
      "N7        0  N1\n"
      "H7        0  H1C\n"
      "C12       0  C2\n"
      "H12A      0  H2A\n"
      "H12B      0  H2B\n"
      "C13       0  C3A\n"
      "H13A      0  H3A\n"
      "H13B      0  H3B\n"
      "H13C      0  H3C\n"
      "C23       0  C3B\n"
      "H23A      0  H3D\n"
      "H23B      0  H3E\n"
      "H23C      0  H3F\n"
      "O1        1  O1\n"
      "H2        1  H1A\n"
      "H1        1  H1B\n"
      "O1        2  O1\n"
      "H1        2  H1B\n"
      "H2        2  H1A\n";
  EXPECT_EQ(scratch_.get("names.txt"), table);
  std::string listed;
  for (size_t at = 0; at < table.size();) {
    const size_t end = table.find('\n', at) + 1;
    listed += "     " + table.substr(at, end - at);
    at = end;
  }
  EXPECT_NE(run.errors.find("  names (old name, residue, new name):\n" + listed + "written to out.res\n"), std::string::npos)
      << run.errors;
}

TEST_F(Renamed, JsonGivesResidueOldAndNewName) {
  const RunResult run = runcommand(scratch_, {"--rename", "--json", "-o", "out.res", "in.res"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find(R"("renamed":[{"residue":0,"old":"O3","new":"O1"},{"residue":0,"old":"C9","new":"C1"},)"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find(R"({"residue":2,"old":"H2","new":"H1A"}],"warnings":[]})"), std::string::npos) << run.errors;
}

TEST_F(Renamed, RenamingTheRenamedFileChangesNoByteAndTheCheckSaysSo) {
  scratch_.put("renamed.res", renamed());
  const RunResult again = runcommand(scratch_, {"--rename", "-q", "-o", "out.res", "renamed.res"});
  EXPECT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(scratch_.get("out.res"), renamed());
  const RunResult named = runcommand(scratch_, {"--check", "--rename", "-q", "renamed.res"});
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(named.errors, "");
  const RunResult unnamed = runcommand(scratch_, {"--check", "--rename", "in.res"});
  EXPECT_EQ(unnamed.status, 1);
  EXPECT_NE(unnamed.errors.find("\nnot sorted and named: --rename would change it\n"), std::string::npos) << unnamed.errors;
  // Sorted already, but not named: the check without --rename passes.
  EXPECT_EQ(runcommand(scratch_, {"--check", "-q", "renamed.res"}).status, 0);
}

struct Misuse {
  std::vector<std::string> arguments;
  std::string said;
};

TEST(RenameUsage, OptionsThatDoNotGoTogetherAreUsageErrors) {
  const Misuse misuses[] = {
      {{"--rename", "--classic", "in.res"}, "--rename and --classic exclude each other"},
      {{"--rename-map", "map.txt", "in.res"}, "--rename-map needs --rename or --like"},
      {{"--rename", "--rename-map", "map.txt", "--check", "in.res"}, "--check writes no file: not with --rename-map"},
      {{"--rename", "--stats", "in.res"}, "--stats writes no file: it goes with none of --in-place, --output, --classic, --rename, --like"},
  };
  const Scratch scratch;
  scratch.put("in.res", readfile(kFixtures / "named.res"));
  for (const Misuse& misuse : misuses) {
    const RunResult run = runcommand(scratch, misuse.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(run.errors, "fragsort: " + misuse.said + "\nTry 'fragsort --help' for more information.\n");
  }
  EXPECT_FALSE(scratch.has("map.txt"));
}

// A file that cannot be renamed leaves no output and no table behind.
void expectrefused(const std::string& text, const std::string& said) {
  const Scratch scratch;
  scratch.put("in.res", text);
  const RunResult run = runcommand(scratch, {"--rename", "--rename-map", "map.txt", "-o", "out.res", "in.res"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(run.errors, "fragsort: in.res:" + said + "\n");
  EXPECT_FALSE(scratch.has("out.res"));
  EXPECT_FALSE(scratch.has("map.txt"));
}

const std::string kHead = "TITL t\nCELL 0.71073 10 10 10 90 90 90\nZERR 1 0.001 0.001 0.001 0 0 0\nLATT -1\nSFAC C O\nUNIT 1 1\n";

TEST(RenameRefusals, AnIncludedFile) {
  expectrefused(kHead + "+restraints.txt\nC1 1 0.1 0.1 0.1 11 0.05\nHKLF 4\nEND\n",
                "7: cannot rename: the included file (line 7) may name atoms by the names they had");
}

TEST(RenameRefusals, AnInstructionForEveryResidueThatWouldNameAtomsOtherwiseInEach) {
  expectrefused(kHead + "DFIX_* 1.43 C1 O1\n"
                        "C5 1 0.1 0.1 0.1 11 0.05\nO1 2 0.1 0.243 0.1 11 0.05\nC1 1 0.1 0.343 0.1 11 0.05\n"
                        "RESI 1 ALC\nC1 1 0.5 0.5 0.5 11 0.05\nO1 2 0.5 0.643 0.5 11 0.05\nHKLF 4\nEND\n",
                "7: cannot rename: C1 (line 7) would be C2 in residue 0 but C1 in residue 1; an instruction for "
                "several residues names the same atoms in each");
}

// A restraint that names no atom (a slip, or an atom deleted since) must not come to name one.
TEST(RenameRefusals, ANameOfNoAtomThatWouldNameARenamedOne) {
  expectrefused(kHead + "DFIX 1.5 C2 A1\nA1 1 0.1 0.1 0.1 11 0.05\nA2 1 0.1 0.25 0.1 11 0.05\nHKLF 4\nEND\n",
                "7: cannot rename: C2 (line 7) names no atom, but would name a renamed one");
}

// C9 is only in residue 0; renamed C1, the restraint for every residue would reach C1_1 too.
TEST(RenameRefusals, ANameOfNoAtomInOneResidueThatWouldNameOneThere) {
  expectrefused(kHead + "DFIX_* 1.43 C9 O1\nC9 1 0.1 0.1 0.1 11 0.05\nO1 2 0.1 0.243 0.1 11 0.05\n"
                        "RESI 1 ALC\nC1 1 0.5 0.5 0.5 11 0.05\nO1 2 0.5 0.643 0.5 11 0.05\nHKLF 4\nEND\n",
                "7: cannot rename: C9 (line 7) names no atom in residue 1, but as C1 it would name one there");
}

TEST(RenameRefusals, NamesThatWouldPassFourCharacters) {
  // 1000 carbon atoms 2.7 Å apart, none bonded: the last of them in the order is X999.
  std::string text = "TITL t\nCELL 0.71073 30 30 30 90 90 90\nZERR 1 0.001 0.001 0.001 0 0 0\nLATT -1\nSFAC C\nUNIT 1\n";
  for (int32_t i = 0; i < 1000; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "X%d 1 %.2f %.2f %.2f 11 0.05\n", i, 0.09 * (i % 10), 0.09 * ((i / 10) % 10),
                  0.09 * (i / 100));
    text += line;
  }
  expectrefused(text + "HKLF 4\nEND\n",
                "1006: cannot rename: more than 999 C atoms in residue 0: their names would pass 4 characters "
                "(X999 would be C1000); residues (RESI) number from 1 each");
}

// The new name stands in the old name's field where it fits; where not, one blank follows it.
TEST(RenameColumns, TheFieldsAfterTheNameStayWhereTheNameFits) {
  const Scratch scratch;
  scratch.put("in.res", kHead + "CA12 1 0.1 0.1 0.1 11 0.05\nO\t2\t0.1\t0.243\t0.1\t11\t0.05\nC 1 0.1 0.343 0.1 11 0.05\nHKLF 4\nEND\n");
  const RunResult run = runcommand(scratch, {"--rename", "-q", "-o", "out.res", "in.res"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(scratch.get("out.res"),
            kHead + "C1   1 0.1 0.1 0.1 11 0.05\nO1\t2\t0.1\t0.243\t0.1\t11\t0.05\nC2 1 0.1 0.343 0.1 11 0.05\nHKLF 4\nEND\n");
}

}  // namespace
