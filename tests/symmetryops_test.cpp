// Reading the symmetry: SYMM texts as refinement programs and exporters write them, LATT
// centrings, the groups they make, and the keep-mode file's head as their source.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "keep/keepreader.hpp"
#include "keep/keepsymmetry.hpp"
#include "model/inputerror.hpp"
#include "support/corpus.hpp"
#include "support/runprogram.hpp"
#include "symmetry/symmetryops.hpp"

namespace fs = std::filesystem;

namespace {

struct Written {
  const char* text;
  const char* triplet;  // gemmi's spelling, translations in [0, 1)
};

TEST(SymmetryOps, SymmTextsAsProgramsWriteThem) {
  const std::vector<Written> cases{
      {"-X, 0.5+Y, 0.5-Z", "-x,y+1/2,-z+1/2"},
      {"- X ,  Y ,  0.50000 - Z", "-x,y,-z+1/2"},
      {"Y, X, -Z+ 0.50000", "y,x,-z+1/2"},
      {"-x,1/2+y,1/2-z", "-x,y+1/2,-z+1/2"},
      {"X-Y, -Y, 1/2+Z", "x-y,-y,z+1/2"},
      {"0.75-Z, 0.75+Y, 0.25-X", "-z+3/4,y+3/4,-x+1/4"},
      {"0.3333+X, .66667+Y, 0.6667+Z", "x+1/3,y+2/3,z+2/3"},
      {"-X,+Y,-Z-1/2", "-x,y,-z+1/2"},
      {"\tx , -y ,\tz+1", "x,-y,z"},
  };
  for (const Written& c : cases) {
    EXPECT_EQ(symmop(c.text, 7).triplet(), c.triplet) << c.text;
  }
}

TEST(SymmetryOps, AnUnreadableSymmLineIsAnErrorNamingTheLine) {
  const std::vector<const char*> texts{"X, Y",         "X, Y, Q",        "X, Y, 0.3+Z",      "X, X, Z",
                                       "2*X, Y, Z",   "X, Y, Z, X",     "123456789+X, Y, Z", "X, Y, 1.2.3+Z",
                                       "X, Y, Z+",    ". +X, Y, Z",     "",                  "X/0, Y, Z"};
  for (const char* text : texts) {
    try {
      symmop(text, 12);
      ADD_FAILURE() << "read: " << text;
    } catch (const InputError& error) {
      EXPECT_EQ(error.line, 12) << text;
      EXPECT_NE(std::string(error.what()).find("no symmetry operation"), std::string::npos) << error.what();
    }
  }
}

TEST(SymmetryOps, EveryLatticeTypeWithAndWithoutTheCentreOfSymmetry) {
  // |n| = 1..7: P, I, R, F, A, B, C with 1, 2, 3, 4, 2, 2, 2 lattice points; n > 0 doubles.
  const std::vector<std::pair<int32_t, size_t>> orders{{1, 2},  {-1, 1}, {2, 4},  {-2, 2}, {3, 6},
                                                       {-3, 3}, {4, 8},  {-4, 4}, {5, 4},  {-5, 2},
                                                       {6, 4},  {-6, 2}, {7, 4},  {-7, 2}};
  for (const auto& [n, order] : orders) {
    EXPECT_EQ(alloperations(groupops({}, Lattice{n, 3})).size(), order) << "LATT " << n;
  }
  const gemmi::GroupOps rhombohedral = groupops({}, Lattice{-3, 3});
  EXPECT_EQ(rhombohedral.find_centering(), 'R');
  for (const int32_t n : {0, 8, -8, 100}) {
    try {
      groupops({}, Lattice{n, 5});
      ADD_FAILURE() << "LATT " << n;
    } catch (const InputError& error) {
      EXPECT_EQ(error.line, 5);
    }
  }
}

TEST(SymmetryOps, TheOperatorsOfAGroupAndItsSettings) {
  const std::vector<SymmText> p21c{{4, "-X, 0.5+Y, 0.5-Z"}};
  const std::vector<gemmi::Op> ops = alloperations(groupops(p21c, Lattice{1, 3}));
  std::vector<std::string> triplets;
  for (const gemmi::Op& op : ops) triplets.push_back(op.triplet());
  EXPECT_EQ(triplets, (std::vector<std::string>{"x,y,z", "-x,y+1/2,-z+1/2", "-x,-y,-z", "x,-y+1/2,z+1/2"}));
  // Operators that do not close into a group are completed: 4-fold alone gives four.
  EXPECT_EQ(alloperations(groupops(std::vector<SymmText>{{2, "-Y, X, Z"}}, Lattice{-1, 0})).size(), 4u);
  // A pure translation is a centring; its multiples join it.
  EXPECT_EQ(alloperations(groupops(std::vector<SymmText>{{2, "X+1/3, Y, Z"}, {3, "-X, -Y, Z+1/2"}}, Lattice{-1, 0})).size(), 6u);
  // No space group: a four-fold and a three-fold about one axis; a two-fold whose square would
  // be a quarter cell's translation.
  for (const auto& symm : {std::vector<SymmText>{{2, "-Y, X, Z"}, {3, "-Y, X-Y, Z"}},
                           std::vector<SymmText>{{2, "-X, -Y, Z+1/4"}}}) {
    try {
      groupops(symm, Lattice{-1, 0});
      ADD_FAILURE() << "no group: " << symm.front().text;
    } catch (const InputError& error) {
      EXPECT_EQ(error.line, 2);
    }
  }
}

std::vector<gemmi::Op> sortedops(const std::string& file) {
  const std::string text = readfile(samplefolder() / file);
  std::vector<gemmi::Op> ops = alloperations(keepsymmetry(readkeep(text)));
  std::sort(ops.begin(), ops.end());
  return ops;
}

TEST(SymmetryOps, SampleFilesGiveTheirSpaceGroups) {
  if (!fs::exists(samplefolder() / "fm-3m_nacl_olex2_rem.res")) GTEST_SKIP() << missingsample(samplefolder());
  // Fm-3m: LATT 4 and 23 SYMM lines, 192 operations.
  EXPECT_EQ(sortedops("fm-3m_nacl_olex2_rem.res").size(), 192u);
  // I-43d: LATT -2 and 23 SYMM lines written with 0.25 and 0.75.
  EXPECT_EQ(sortedops("i-43d_ni_cubic_negpart.res").size(), 48u);
  // R-3c from LATT 3 and five SYMM lines is R-3c from all 35 operators written out, lower case.
  const std::vector<gemmi::Op> fromlatt = sortedops("r-3c_fecl3_hydrate_disorder.res");
  EXPECT_EQ(fromlatt.size(), 36u);
  EXPECT_EQ(sortedops("r-3c_shelxle_export_35symm.res"), fromlatt);
  // C2/c with spaces inside the SYMM text.
  EXPECT_EQ(sortedops("c2c_sn_special_position_crlf.ins"), sortedops("c2c_183_fluoroarene_crlf.res"));
}

TEST(SymmetryOps, AKeepFileGivesTheSymmetryOfItsHead) {
  const std::string text =
      "TITL test\nCELL 0.71 10 11 12 90 100 90\nLATT 7 ! a comment\nlatt -1\n"
      "symm -x, y, 1/2-z   ! the c glide\nSFAC C\nUNIT 4\nC1 1 0.1 0.2 0.3 11 0.05\n"
      "SYMM x, y, z+1/3\nHKLF 4\nEND\n";
  const std::vector<gemmi::Op> ops = alloperations(keepsymmetry(readkeep(text)));
  // A cell a hair off its symmetry, as refined cells are, still fits.
  const std::string nearly = "TITL t\nCELL 0.7 12.5067 12.5071 24.5615 90 90 120.01\nLATT -1\nSYMM -Y, X-Y, Z\nSFAC C\nC1 1 0 0 0 11 0.05\nEND\n";
  EXPECT_EQ(alloperations(keepsymmetry(readkeep(nearly))).size(), 3u);
  // The last LATT line in front of the atoms (-1: P without the centre), one SYMM line.
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[1].triplet(), "-x,y,-z+1/2");
  const std::string nolatt = "TITL t\nCELL 0.7 5 5 5 90 90 90\nSFAC C\nC1 1 0 0 0 11 0.05\nEND\n";
  EXPECT_EQ(alloperations(keepsymmetry(readkeep(nolatt))).size(), 2u) << "no LATT line: LATT 1";
  const std::vector<std::pair<std::string, int32_t>> faults{
      {"TITL t\nCELL 0.7 5 5 5 90 90 90\nLATT 1\nSYMM -X, Y\nSFAC C\nC1 1 0 0 0 11 0.05\nEND\n", 4},
      {"TITL t\nCELL 0.7 5 5 5 90 90 90\nLATT P\nSFAC C\nC1 1 0 0 0 11 0.05\nEND\n", 3},
      {"TITL t\nCELL 0.7 5 5 5 90 90 90\nLATT 9\nSFAC C\nC1 1 0 0 0 11 0.05\nEND\n", 3},
      // A three-fold axis in a cubic cell written as hexagonal, and a four-fold with a != b.
      {"TITL t\nCELL 0.7 5 5 5 90 90 90\nLATT -1\nSYMM -Y, X-Y, Z\nSFAC C\nC1 1 0 0 0 11 0.05\nEND\n", 4},
      {"TITL t\nCELL 0.7 5 5.1 5 90 90 90\nLATT -1\nSYMM X, Y, -Z\nSYMM -Y, X, Z\nSFAC C\nC1 1 0 0 0 11 0.05\nEND\n", 5}};
  for (const auto& [file, line] : faults) {
    try {
      keepsymmetry(readkeep(file));
      ADD_FAILURE() << file;
    } catch (const InputError& error) {
      EXPECT_EQ(error.line, line) << error.what();
    }
  }
}

}  // namespace
