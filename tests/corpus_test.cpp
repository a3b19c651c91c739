// Every sample instruction file kept beside the clone (../shared/corpus), run whole: the
// output file holds each atom that the reader takes from the input exactly once, with its
// label, isfac, coordinates, occupancy and displacement parameter.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input/atominput.hpp"
#include "model/blocks.hpp"
#include "records/stop.hpp"
#include "records/units.hpp"
#include "support/corpus.hpp"
#include "support/runprogram.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kSamples = samplefolder();

// Where x, y, z, the occupancy and the displacement parameter stand in an atom record, and
// how near the written value must come to the value read. Coordinates go to Cartesian space
// and back, which costs a few units in the last place of a single-precision value: more
// than the absolute tolerance for coordinates of some thousands.
struct RealField {
  size_t column;
  int width;
  int decimals;
  float tolerance;
  float relativetolerance;
};
constexpr std::array<RealField, 5> kReals{{{10, 10, 5, 1e-5f, 1e-6f},
                                           {20, 10, 5, 1e-5f, 1e-6f},
                                           {30, 10, 5, 1e-5f, 1e-6f},
                                           {40, 8, 2, 0.0051f, 0.0f},
                                           {48, 10, 5, 6e-6f, 0.0f}}};

struct Atom {
  std::string label;
  std::string isfac;  // as the output shows it
  std::array<float, 5> reals;
  std::array<bool, 5> asterisks{};  // written: the field had no room for the value
};

// The label the writer puts in front of an atom: the name up to its first '_', at most four
// characters, blank-filled.
std::string labelof(const Name& name) {
  const std::string_view text(name.data(), name.size());
  std::string label(text.substr(0, std::min<size_t>(text.find('_'), 4)));
  label.resize(4, ' ');
  return label;
}

// isfac as an I6 field shows it: the number, or asterisks when it needs more columns.
std::string isfacshown(int32_t isfac) {
  const std::string digits = std::to_string(isfac);
  return digits.size() > 6 ? "******" : digits;
}

// The table the reader fills from the file, as the atoms will be written: occupancies above
// 0 and below 10 carry 10 more. Nothing when the reader stops the run.
std::optional<std::vector<Atom>> readertable(const fs::path& file) {
  initialblocks();
  cha.header.clear();
  std::FILE* stream = std::fopen(file.c_str(), "r");
  if (stream == nullptr) throw std::runtime_error("cannot open " + file.string());
  io::attach(1, stream, file.filename().string());
  bool stopped = false;
  try {
    atominput();
  } catch (const RunStop&) {
    stopped = true;
  }
  io::detachall();
  std::fclose(stream);
  if (stopped) return std::nullopt;
  std::vector<Atom> atoms;
  for (int32_t i = 1; i <= par.natom; ++i) {
    const float sof = par.sof[i] > 0.0f && par.sof[i] < 10.0f ? par.sof[i] + 10.0f : par.sof[i];
    atoms.push_back({labelof(cha.aname[i]), isfacshown(par.isfac[i]), {par.x[i], par.y[i], par.z[i], sof, par.uiso[i]}});
  }
  initialblocks();
  return atoms;
}

std::vector<std::string> records(const std::string& output) {
  std::vector<std::string> found;
  size_t start = 0;
  for (size_t end = output.find("\r\n"); end != std::string::npos; end = output.find("\r\n", start)) {
    found.push_back(output.substr(start, end - start));
    start = end + 2;
  }
  if (start < output.size()) found.push_back(output.substr(start));
  return found;
}

std::string trimmed(const std::string& field) {
  const size_t first = field.find_first_not_of(' ');
  return first == std::string::npos ? "" : field.substr(first);
}

Atom atomrecord(const std::string& record) {
  Atom atom{record.substr(0, 4), trimmed(record.substr(4, 6)), {}};
  for (size_t k = 0; k < kReals.size(); ++k) {
    const std::string field = record.substr(kReals[k].column, static_cast<size_t>(kReals[k].width));
    atom.asterisks[k] = field.find_first_not_of('*') == std::string::npos;
    atom.reals[k] = std::strtof(field.c_str(), nullptr);
  }
  return atom;
}

bool isresidue(const std::string& record) { return record.size() == 13 && record.starts_with("RESI"); }

// The atom records between the header lines and the closing lines, found from the end: the
// closing lines, then `count` atom records and the residue records among them, and in front
// of the first atom its residue record.
std::vector<Atom> writtenatoms(const std::string& output, size_t count) {
  const std::vector<std::string> all = records(output);
  EXPECT_GE(all.size(), 2u);
  if (all.size() < 2) return {};
  EXPECT_EQ(all[all.size() - 2], "HKLF 4");
  EXPECT_EQ(all.back(), "END");
  std::vector<Atom> atoms;
  size_t k = all.size() - 2;
  while (atoms.size() < count && k > 0) {
    const std::string& record = all[--k];
    if (isresidue(record)) continue;
    EXPECT_EQ(record.size(), 62u) << "not an atom record: " << record;
    atoms.push_back(atomrecord(record));
  }
  EXPECT_EQ(atoms.size(), count);
  if (count > 0) {
    EXPECT_TRUE(k > 0 && isresidue(all[k - 1])) << "more atom records than atoms read";
  }
  std::reverse(atoms.begin(), atoms.end());
  return atoms;
}

// Whether a fixed-point field has room for the value (a zero in front of the point may go).
bool fits(float value, const RealField& field) {
  if (!std::isfinite(value)) return true;
  char text[64];
  int length = std::snprintf(text, sizeof text, "%.*f", field.decimals, static_cast<double>(value));
  if (std::string_view(text).starts_with("0.") || std::string_view(text).starts_with("-0.")) --length;
  return length <= field.width;
}

// Within what the output fields and the conversion there and back allow. Coordinates that
// their fields cannot show, or that are not finite, do not come back from Cartesian space
// (an infinite one makes all three not-a-number); the other values of such an atom must.
bool coordinatesback(const Atom& read) {
  const auto shown = [&](size_t k) { return std::isfinite(read.reals[k]) && fits(read.reals[k], kReals[k]); };
  return shown(0) && shown(1) && shown(2);
}

bool sameatom(const Atom& read, const Atom& written) {
  if (read.label != written.label || read.isfac != written.isfac) return false;
  for (size_t k = coordinatesback(read) ? 0 : 3; k < kReals.size(); ++k) {
    const float a = read.reals[k];
    const float b = written.reals[k];
    const bool same = written.asterisks[k] ? !fits(a, kReals[k])
                                           : a == b || (std::isnan(a) && std::isnan(b)) ||
                                                 std::fabs(a - b) <= std::max(kReals[k].tolerance,
                                                                              kReals[k].relativetolerance * std::fabs(a));
    if (!same) return false;
  }
  return true;
}

std::string describe(const Atom& atom) {
  std::string text = "'" + atom.label + "' " + atom.isfac;
  for (const float value : atom.reals) text += " " + std::to_string(value);
  return text;
}

class SampleFile : public testing::TestWithParam<std::string> {};

TEST_P(SampleFile, OutputHoldsEveryAtomReadExactlyOnce) {
  if (GetParam() == kNoSamples) GTEST_SKIP() << missingsample(kSamples);
  const fs::path sample = kSamples / GetParam();
  const std::optional<std::vector<Atom>> read = readertable(sample);

  const Scratch scratch;
  scratch.put("in.res", readfile(sample));
  const RunResult result = runprogram(scratch, "in.res\nout.res\n\n\n\n\n");
  const std::string output = scratch.get("out.res");
  if (!read) {
    // The reader stops on this file: the run ends before the output file is written.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(output, "");
    return;
  }
  ASSERT_EQ(result.status, 0) << result.errors;

  const std::vector<Atom> written = writtenatoms(output, read->size());
  // Written atoms by label and isfac, each taken at most once.
  std::map<std::pair<std::string, std::string>, std::vector<const Atom*>> unused;
  for (const Atom& atom : written) unused[{atom.label, atom.isfac}].push_back(&atom);
  // Atoms whose coordinates must come back are matched first, so that one whose coordinates
  // cannot does not take the record another one needs.
  std::vector<Atom> atoms = *read;
  std::stable_partition(atoms.begin(), atoms.end(), coordinatesback);
  int32_t missing = 0;
  for (const Atom& atom : atoms) {
    std::vector<const Atom*>& candidates = unused[{atom.label, atom.isfac}];
    const auto match = std::find_if(candidates.begin(), candidates.end(),
                                    [&](const Atom* candidate) { return sameatom(atom, *candidate); });
    if (match != candidates.end()) {
      candidates.erase(match);
    } else if (++missing <= 5) {
      ADD_FAILURE() << "atom read but not written: " << describe(atom);
    }
  }
  EXPECT_EQ(missing, 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleFile, testing::ValuesIn(samplefiles()),
                         [](const testing::TestParamInfo<std::string>& param) { return sampletestname(param.param); });

}  // namespace
