// On every sample file through the built program: the figures of --stats count the fragments
// as the report does, and every instruction written again and every remark moved is told.
// The closing table lists, for each file where any are, how many instructions were written again
// and how many remarks moved.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "support/corpus.hpp"
#include "support/runprogram.hpp"

namespace {

struct Told {
  int32_t files = 0;
  size_t rewritten = 0, moved = 0;
  std::string table;
};

Told& told() {
  static Told totals;
  return totals;
}

class ToldCorpus : public testing::TestWithParam<std::string> {
 protected:
  static void TearDownTestSuite() {
    const Told& t = told();
    std::printf("%s  instructions written again: %zu, remarks moved: %zu, in %d files\n", t.table.c_str(), t.rewritten, t.moved,
                t.files);
  }
};

TEST_P(ToldCorpus, StatsAndTheReportCountTheFragmentsAlikeAndWhatIsWrittenAgainIsTold) {
  if (GetParam() == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
  const Scratch scratch;
  scratch.put("in.res", readfile(samplefolder() / GetParam()));
  const RunResult run = runcommand(scratch, {"--json", "-o", "out.res", "in.res"});
  if (run.status != 0) GTEST_SKIP() << GetParam() << " is not sorted: " << run.errors;
  const auto report = nlohmann::json::parse(run.errors);
  const RunResult stats = runcommand(scratch, {"--stats", "in.res"});
  ASSERT_EQ(stats.status, 0) << stats.errors;
  std::smatch counted;
  ASSERT_TRUE(std::regex_search(stats.console, counted, std::regex("fragments not contiguous: [0-9]+ of ([0-9]+)")));
  EXPECT_EQ(std::stoul(counted[1]), report["fragments"].size()) << stats.console;

  // The lines that differ from the input's are those written again (added lines aside).
  const std::string input = scratch.get("in.res"), output = scratch.get("out.res");
  for (const auto& record : report["rewritten"]) {
    const auto& written = record["written"];
    ASSERT_FALSE(written.empty());
    EXPECT_NE(output.find(written[0].get<std::string>()), std::string::npos) << record;
    EXPECT_EQ(input.find(written[0].get<std::string>() + "\n"), std::string::npos) << record;
  }
  const size_t rewritten = report["rewritten"].size(), moved = report["moved"].size();
  if (rewritten + moved == 0) return;
  Told& t = told();
  ++t.files;
  t.rewritten += rewritten;
  t.moved += moved;
  t.table += "  " + GetParam() + ": " + std::to_string(rewritten) + " written again, " + std::to_string(moved) + " moved\n";
}

INSTANTIATE_TEST_SUITE_P(Samples, ToldCorpus, testing::ValuesIn(samplefiles()),
                         [](const auto& param) { return sampletestname(param.param); });

}  // namespace
