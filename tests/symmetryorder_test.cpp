// The order through the file's symmetry, end to end: a molecule listed across the cell's edge,
// by a lattice translation or by an operation of its space group, sorts to the same atom order
// as the molecule listed whole; chains through symmetry are one polymer fragment; without
// symmetry the pieces fall apart again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "keep/keepreader.hpp"
#include "support/corpus.hpp"
#include "support/runprogram.hpp"

namespace {

// Each atom line named in `names` with its coordinates replaced by move(x, y, z).
using Move = std::function<void(double& x, double& y, double& z)>;

std::string moved(const std::string& text, const std::vector<std::string>& names, const Move& move) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string name, sfac;
    double x = 0, y = 0, z = 0;
    fields >> name >> sfac >> x >> y >> z;
    if (std::find(names.begin(), names.end(), name) != names.end() && fields) {
      std::string rest;
      std::getline(fields, rest);
      move(x, y, z);
      char coordinates[64];
      std::snprintf(coordinates, sizeof coordinates, "%-5s %s %11.6f %11.6f %11.6f", name.c_str(), sfac.c_str(), x, y, z);
      line = coordinates + rest;
    }
    out += line + "\n";
  }
  return out;
}

struct Sorted {
  std::string names;   // the atoms as written
  std::string report;
};

Sorted sort(const std::string& text, const std::vector<std::string>& options = {}) {
  const Scratch scratch;
  scratch.put("in.res", text);
  std::vector<std::string> arguments = options;
  arguments.insert(arguments.end(), {"-o", "out.res", "in.res"});
  const RunResult run = runcommand(scratch, arguments);
  EXPECT_EQ(run.status, 0) << run.errors;
  Sorted sorted{"", run.errors};
  const std::string out = scratch.get("out.res");
  for (const KeepAtom& atom : readkeep(out).atoms) {
    if (!atom.qpeak) sorted.names += atom.name + " ";
  }
  return sorted;
}

const std::vector<std::string> kSix{"N1", "C1", "C2", "C3", "N2", "C5"};

class SplitMolecule : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto path = samplefolder() / "jkd77_p21n_organic.res";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << missingsample(path);
    text_ = readfile(path);
    whole_ = sort(text_);
  }
  std::string text_;
  Sorted whole_;
};

TEST_F(SplitMolecule, MovedByALatticeTranslationSortsAsTheWholeMolecule) {
  const std::string split = moved(text_, kSix, [](double& x, double&, double&) { x += 1.0; });
  ASSERT_NE(split, text_);
  EXPECT_EQ(sort(split).names, whole_.names);
  EXPECT_EQ(sort(split).report, whole_.report);
  const Sorted apart = sort(split, {"--no-symmetry"});
  EXPECT_NE(apart.report, whole_.report) << "as listed, the six atoms stand apart";
  EXPECT_NE(apart.report.find("fragment 2:"), std::string::npos) << apart.report;
}

TEST_F(SplitMolecule, MovedByAnOperationOfItsSpaceGroupSortsAsTheWholeMolecule) {
  // 1/2-X, 1/2+Y, 1/2-Z, as the file's SYMM line gives it.
  const std::string split = moved(text_, kSix, [](double& x, double& y, double& z) {
    x = 0.5 - x;
    y = 0.5 + y;
    z = 0.5 - z;
  });
  EXPECT_EQ(sort(split).names, whole_.names);
  EXPECT_EQ(sort(split).report, whole_.report);
}

TEST(SymmetryOrder, AChainThroughAScrewAxisIsOnePolymer) {
  // P2(1): each C1 is 1.73 Å from its image under -X, 1/2+Y, -Z, so the C1 atoms make a helix
  // along b; C2 hangs on each.
  const std::string text =
      "TITL helix\nCELL 0.71073 5.0 2.0 5.0 90 90 90\nLATT -1\nSYMM -X, 1/2+Y, -Z\nSFAC C\nUNIT 4\n"
      "C2   1   0.400000   0.000000   0.100000   11.00000   0.05\n"
      "C1   1   0.100000   0.000000   0.100000   11.00000   0.05\n"
      "HKLF 4\nEND\n";
  const Sorted sorted = sort(text);
  EXPECT_EQ(sorted.names, "C1 C2 ");  // both as far from the centre: the lower name
  EXPECT_EQ(sorted.report,
            "in.res: 2 atoms read\n  fragment 1: 2 atoms, sorted from C1, polymer\nwritten to out.res\n");
  EXPECT_EQ(sort(text, {"--no-symmetry"}).report,
            "in.res: 2 atoms read\n  fragment 1: 2 atoms, sorted from C1\nwritten to out.res\n");
}

TEST(SymmetryOrder, ACubicSaltIsOnePolymer) {
  const auto path = samplefolder() / "fm-3m_nacl_olex2_rem.res";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << missingsample(path);
  const Sorted sorted = sort(readfile(path));
  EXPECT_NE(sorted.report.find("fragment 1: 2 atoms, sorted from"), std::string::npos) << sorted.report;
  EXPECT_NE(sorted.report.find(", polymer\n"), std::string::npos) << sorted.report;
  EXPECT_EQ(sorted.report.find("fragment 2"), std::string::npos) << sorted.report;
}

}  // namespace
