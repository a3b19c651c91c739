// Every sample file through the command line's classic format and through the dialogue: the
// two output files are the same bytes, unless the command line refuses a file that the
// classic reader would misread.
#include <gtest/gtest.h>

#include <string>

#include "support/runprogram.hpp"
#include "support/corpus.hpp"

namespace {

class SampleThroughBothFaces : public testing::TestWithParam<std::string> {};

TEST_P(SampleThroughBothFaces, ClassicOutputEqualsTheDialogues) {
  if (GetParam() == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
  const Scratch scratch;
  scratch.put("in.res", readfile(samplefolder() / GetParam()));
  const RunResult dialogue = runprogram(scratch, "in.res\ndialogue.res\n\n\n\n\n");
  const RunResult command = runcommand(scratch, {"--classic", "-q", "-o", "command.res", "in.res"});
  const auto refused = classicrefusals().find(GetParam());
  if (dialogue.status != 0 || refused != classicrefusals().end()) {
    // A file the reader cannot finish, or would misread: the command line refuses it and
    // writes nothing.
    EXPECT_EQ(command.status, 1) << command.errors;
    if (refused != classicrefusals().end()) {
      const ClassicRefusal& refusal = refused->second;
      EXPECT_EQ(command.errors, "fragsort: in.res:" + std::to_string(refusal.line) + ": " + refusal.what + "\n");
    }
    EXPECT_FALSE(scratch.has("command.res"));
    return;
  }
  ASSERT_EQ(command.status, 0) << command.errors;
  EXPECT_EQ(scratch.get("command.res"), scratch.get("dialogue.res"));
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleThroughBothFaces, testing::ValuesIn(samplefiles()),
                         [](const auto& param) { return sampletestname(param.param); });

}  // namespace
