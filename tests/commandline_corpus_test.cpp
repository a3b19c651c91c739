// Every sample file through the command line's classic format and through the dialogue: the
// two output files are the same bytes.
#include <gtest/gtest.h>

#include "support/runprogram.hpp"
#include "support/corpus.hpp"

namespace {

class SampleThroughBothFaces : public testing::TestWithParam<std::string> {};

TEST_P(SampleThroughBothFaces, ClassicOutputEqualsTheDialogues) {
  if (GetParam() == kNoSamples) GTEST_SKIP() << "no sample corpus at " << samplefolder();
  const Scratch scratch;
  scratch.put("in.res", readfile(samplefolder() / GetParam()));
  const RunResult dialogue = runprogram(scratch, "in.res\ndialogue.res\n\n\n\n\n");
  const RunResult command = runcommand(scratch, {"--classic", "-q", "-o", "command.res", "in.res"});
  if (dialogue.status != 0) {
    // A file the reader cannot finish: both faces refuse it and write nothing.
    EXPECT_EQ(command.status, 1) << command.errors;
    EXPECT_FALSE(scratch.has("command.res"));
    return;
  }
  ASSERT_EQ(command.status, 0) << command.errors;
  EXPECT_EQ(scratch.get("command.res"), scratch.get("dialogue.res"));
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleThroughBothFaces, testing::ValuesIn(samplefiles()),
                         [](const auto& param) { return sampletestname(param.param); });

}  // namespace
