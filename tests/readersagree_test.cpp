// Every sample file through both readers: the classic reader (the dialogue's and --classic's)
// takes the same atoms as keep mode's, by name, scattering-factor number and coordinates, or
// the command line's check refuses the file for the classic format.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/classiccheck.hpp"
#include "input/atominput.hpp"
#include "keep/keepreader.hpp"
#include "model/blocks.hpp"
#include "model/inputerror.hpp"
#include "records/memorystreams.hpp"
#include "records/stop.hpp"
#include "records/units.hpp"
#include "support/corpus.hpp"
#include "support/runprogram.hpp"

namespace {

struct ReadAtom {
  int32_t line = 0;
  std::string name;
  int32_t sfac = 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  bool operator==(const ReadAtom&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReadAtom& atom) {
  return out << "line " << atom.line << ": " << atom.name << " " << atom.sfac << " " << atom.x << " " << atom.y << " " << atom.z;
}

// The classic table keeps twelve characters of a name.
std::string classicname(std::string_view name) { return std::string(name.substr(0, kNameLength)); }

// The classic reader's atoms; `refusal` receives the check's verdict when the command line
// would refuse the file for the classic format.
std::vector<ReadAtom> classicatoms(const KeepFile& file, std::optional<ClassicRefusal>& refusal) {
  initialblocks();
  cha.header.clear();
  const ReadStream source(file.text);
  io::attach(1, source.stream(), "in.res");
  std::vector<int32_t> lines;
  try {
    atominput(kNoAtomLimit, &lines);
  } catch (const RunStop& stop) {
    ADD_FAILURE() << "the classic reader stopped: " << stop.condition;
  }
  io::detachall();
  try {
    checkclassicreading(file, lines);
  } catch (const InputError& error) {
    refusal = ClassicRefusal{error.line, error.what()};
  }
  std::vector<ReadAtom> atoms;
  for (int32_t i = 1; i <= par.natom; ++i) {
    const auto p = static_cast<size_t>(i);
    atoms.push_back({lines[p - 1], std::string(nametext(cha.aname[p])), par.isfac[p], par.x[p], par.y[p], par.z[p]});
  }
  initialblocks();
  return atoms;
}

// Keep mode's atoms and Q-peaks of the atom list; the classic reader goes on to END, so the
// atoms between HKLF and END count too.
std::vector<ReadAtom> keepatoms(const KeepFile& file) {
  std::vector<ReadAtom> atoms;
  for (const KeepAtom& atom : file.atoms) {
    atoms.push_back({atom.line + 1, classicname(atom.name), atom.sfac, atom.x, atom.y, atom.z});
  }
  return atoms;
}


class SampleReaders : public testing::TestWithParam<std::string> {};

TEST_P(SampleReaders, ClassicAndKeepReadTheSameAtoms) {
  if (GetParam() == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
  const std::string text = readfile(samplefolder() / GetParam());
  const KeepFile file = readkeep(text);
  std::optional<ClassicRefusal> refusal;
  const std::vector<ReadAtom> classic = classicatoms(file, refusal);
  const std::vector<ReadAtom> keep = keepatoms(file);
  const auto refused = classicrefusals().find(GetParam());
  if (refused != classicrefusals().end()) {
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->line, refused->second.line);
    EXPECT_EQ(refusal->what, refused->second.what);
    EXPECT_NE(classic, keep);
    return;
  }
  EXPECT_FALSE(refusal.has_value()) << refusal->line << ": " << refusal->what;
  EXPECT_EQ(classic.size(), keep.size());
  int32_t differences = 0;
  for (size_t i = 0; i < std::min(classic.size(), keep.size()) && differences < 5; ++i) {
    if (classic[i] == keep[i]) continue;
    ++differences;
    ADD_FAILURE() << "atom " << i + 1 << ": classic " << classic[i] << ", keep " << keep[i];
  }
}

// The file whose short names with one blank behind them used to shift every number of 42
// atoms: through the built program's classic format, each atom comes out where it stands.
TEST(SampleReadersByProgram, TheQcrboxComplexKeepsEveryCoordinate) {
  const std::filesystem::path sample = samplefolder() / "c2c_pt_complex_qcrbox.res";
  if (!std::filesystem::exists(sample)) GTEST_SKIP() << missingsample(sample);
  const std::string text = readfile(sample);
  const Scratch scratch;
  scratch.put("in.res", text);
  const RunResult run = runcommand(scratch, {"--classic", "-q", "-o", "out.res", "in.res"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string written = scratch.get("out.res");
  EXPECT_NE(written.find("\r\nS2       5   0.52272  -0.06016   0.31977   11.00   0.01381"), std::string::npos);
  int32_t missing = 0;
  for (const KeepAtom& atom : readkeep(text).atoms) {
    char record[64];
    std::snprintf(record, sizeof record, "\r\n%-4.4s%6d%10.5f%10.5f%10.5f", atom.name.c_str(), atom.sfac,
                  static_cast<double>(atom.x), static_cast<double>(atom.y), static_cast<double>(atom.z));
    if (written.find(record) == std::string::npos && ++missing <= 5) ADD_FAILURE() << "not written: " << record + 2;
  }
  EXPECT_EQ(missing, 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleReaders, testing::ValuesIn(samplefiles()),
                         [](const auto& param) { return sampletestname(param.param); });

}  // namespace
