// The doubts warned of on the real sample files: each warning found there is a true finding
// (names repeated by a program that grew the structure, coordinates of a demonstration in
// units of Angstrom, class SAMEs that a fragment-fitting program wrote before the first atom),
// and no other sample gives any.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "check/inputcheck.hpp"
#include "check/inputwarnings.hpp"
#include "keep/keepsort.hpp"
#include "model/inputerror.hpp"
#include "support/corpus.hpp"
#include "support/runprogram.hpp"

namespace {

// By sample: how many warnings of the file itself and of its sort, by the words they begin with.
using Counts = std::map<std::string, int>;
const std::map<std::string, Counts> kWarned{
    {"odd_grown_names_rem_before_titl.res", {{"atoms are named", 8}}},
    {"odd_ptable_demo_long_lines_crlf.ins", {{"stands far outside the cell", 29}}},
    {"odd_two_titl_sfac_coeffs_no_hklf.ins", {{"no HKLF or END", 1}}},
    {"p-1_in6_ccf3_disorder_518atoms.res", {{"stands before the first atom", 3}}},
    {"p-1_pt_mecn_bf4_resi.res", {{"stands before the first atom", 1}}},
    {"p1_fe_ccf3_resi_twin.res", {{"stands before the first atom", 1}}},
    {"r-3c_shelxle_export_35symm.res", {{"atoms are named", 8}}},
};

const std::vector<std::string> kKinds{"atoms are named",   "names no element", "stands far outside the cell",
                                      "its name reads as", "stands before the first atom", "no HKLF or END"};

Counts counted(const std::vector<Warning>& warnings) {
  Counts counts;
  for (const Warning& warning : warnings) {
    std::string kind = "other: " + warning.what;
    for (const std::string& words : kKinds) {
      if (warning.what.find(words) != std::string::npos) kind = words;
    }
    ++counts[kind];
  }
  return counts;
}

class SampleWarnings : public testing::TestWithParam<std::string> {};

TEST_P(SampleWarnings, OnlyTrueFindingsAreWarned) {
  if (GetParam() == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
  const std::string text = readfile(samplefolder() / GetParam());
  std::vector<Warning> warnings;
  try {
    const KeepFile file = checkedinput(text);
    warnings = inputwarnings(file);
    KeepChoices choices;
    choices.describe = false;
    const KeepResult kept = keepsort(file, choices);
    warnings.insert(warnings.end(), kept.warnings.begin(), kept.warnings.end());
  } catch (const InputError&) {
    return;  // refused: what the refusal says is tested with the command line
  }
  const auto expected = kWarned.find(GetParam());
  EXPECT_EQ(counted(warnings), expected == kWarned.end() ? Counts{} : expected->second);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleWarnings, testing::ValuesIn(samplefiles()),
                         [](const auto& param) { return sampletestname(param.param); });

}  // namespace
