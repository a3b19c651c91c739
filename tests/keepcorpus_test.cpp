// Every sample instruction file through keep mode's reader, units and writer with the units
// written in reverse, and through the built program's real sort, read again by an independent
// parser (the shelxfile package): the refinement model must come out unchanged, and a damaged
// file must be caught.
#include <gtest/gtest.h>


#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "model/inputerror.hpp"
#include "support/reversedunits.hpp"
#include "support/packagecompare.hpp"
#include "support/runprogram.hpp"
#include "support/corpus.hpp"

namespace fs = std::filesystem;

namespace {

// Two ways to a sorted file: the units written in reverse, and the built program's real sort.
enum class Sorting { reversed, program };

// The sorted file, or nothing when the file is refused (with the reason in `why`).
std::optional<std::string> sortedby(Sorting sorting, const Scratch& scratch, const std::string& text, std::string& why) {
  if (sorting == Sorting::reversed) {
    try {
      return reversedunits(text);
    } catch (const InputError& error) {
      why = error.what();
      return std::nullopt;
    }
  }
  scratch.put("in.res", text);
  const RunResult run = runcommand(scratch, {"-q", "-o", "out.res", "in.res"});
  why = run.errors;
  if (run.status != 0) return std::nullopt;
  return scratch.get("out.res");
}

class KeepCorpus : public ::testing::TestWithParam<std::tuple<std::string, Sorting>> {};

TEST_P(KeepCorpus, AnIndependentParserReadsTheSameModel) {
  const auto& [name, sorting] = GetParam();
  if (name == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
  const std::string text = readfile(samplefolder() / name);
  Scratch scratch;
  std::string why;
  const std::optional<std::string> sorted = sortedby(sorting, scratch, text, why);
  if (!sorted) {
    // No atoms; a range of a fixture cut short, whose end names no atom of its residue.
    const bool refusable = name == "odd_shelxs86_inline_hkl_no_end.ins" || name == "odd_no_titl_tabs_lowercase.res";
    EXPECT_TRUE(refusable) << name << ": " << why;
    return;
  }
  const int verdict = packagecompare(scratch, text, *sorted);
  if (verdict == 3) GTEST_SKIP() << "the parser reads no atoms from " << name;
  EXPECT_EQ(verdict, 0) << scratch.get("report");
}

INSTANTIATE_TEST_SUITE_P(Samples, KeepCorpus,
                         ::testing::Combine(::testing::ValuesIn(samplefiles()),
                                            ::testing::Values(Sorting::reversed, Sorting::program)),
                         [](const auto& param) {
                           const bool reversed = std::get<1>(param.param) == Sorting::reversed;
                           return sampletestname(std::get<0>(param.param)) + (reversed ? "_reversed" : "_sorted");
                         });

TEST(KeepCorpusCheck, ADamagedFileIsCaught) {
  const fs::path sample = samplefolder() / "jkd77_p21n_organic.res";
  if (!fs::exists(sample)) GTEST_SKIP() << missingsample(sample);
  const std::string text = readfile(sample);
  std::string damaged = reversedunits(text);
  const size_t at = damaged.find("0.498013");  // C1's x
  ASSERT_NE(at, std::string::npos);
  damaged.replace(at, 8, "0.498014");
  Scratch scratch;
  EXPECT_EQ(packagecompare(scratch, text, damaged), 1);
  std::string dropped = reversedunits(text);
  const size_t line = dropped.find("HTAB\n");
  ASSERT_NE(line, std::string::npos);
  dropped.erase(line, 5);
  EXPECT_EQ(packagecompare(scratch, text, dropped), 1);
}

}  // namespace
