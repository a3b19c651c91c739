// Connecting the output file: every way it can fail stops the run before anything is read,
// and a file is cut to the new content only when the writer reaches it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/runprogram.hpp"

namespace {

const std::string kInput =
    "TITL two atoms\nCELL 0.7 10 10 10 90 90 90\nC1   1 0.1 0.1 0.1 11 0.05\nO1   3 0.2 0.1 0.1 11 0.05\nEND\n";

// Drops the first line, which names the unit and file. If there is no line break, find returns
// npos, npos + 1 wraps to 0 and the whole text comes back.
std::string secondline(const std::string& errors) { return errors.substr(errors.find('\n') + 1); }

struct OpenFailure {
  const char* what;
  const char* outputname;  // as typed
  const char* condition;
};

// Every case must end with status 2 at the output prompt and leave the input file as it was.
TEST(OutputFile, FailuresStopTheRunWithTheirConditionWords) {
  const OpenFailure cases[] = {
      {"empty name", "", "Cannot open file '': No such file or directory"},
      {"only blanks", "    ", "Cannot open file '': No such file or directory"},
      {"the input file", "in.res", "File already opened in another unit"},
      {"the input file by another path", "./in.res", "File already opened in another unit"},
      {"the input file through a hard link", "link.res", "File already opened in another unit"},
      {"a missing folder", "nowhere/out.res", "File 'nowhere/out.res' does not exist"},
      {"a directory", "folder", "Cannot open directory 'folder'"},
  };
  for (const OpenFailure& c : cases) {
    // A fresh folder for each case, so nothing one run leaves behind can influence the next.
    const Scratch scratch;
    scratch.put("in.res", kInput);
    // The link has a different name but is the same file on disk, so comparing paths, even
    // resolved ones, would not recognise it as the input.
    std::filesystem::create_hard_link(scratch.dir() / "in.res", scratch.dir() / "link.res");
    std::filesystem::create_directory(scratch.dir() / "folder");
    const RunResult result = runprogram(scratch, std::string("in.res\n") + c.outputname + "\n\n\n\n\n");
    EXPECT_EQ(result.status, 2) << c.what;
    EXPECT_EQ(secondline(result.errors), std::string("Runtime error: ") + c.condition + "\n") << c.what;
    EXPECT_NE(result.errors.find("(unit = 2, file = '"), std::string::npos) << c.what;
    // The prompt is 16 characters long including the line break. Ending with it proves that the
    // run stopped there and asked nothing further.
    EXPECT_EQ(result.console.substr(result.console.size() - 16), "\r\n Output file: ") << c.what;
    EXPECT_EQ(scratch.get("in.res"), kInput) << c.what;
  }
}

TEST(OutputFile, ReadOnlyFileStopsAtTheFirstRecordAndKeepsItsContent) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const Scratch scratch;
  scratch.put("in.res", kInput);
  scratch.put("out.res", "old\n");
  // Opening the file still works without write permission; the run fails only at the first record.
  // The old content must survive, so the file may not be emptied before that.
  chmod((scratch.dir() / "out.res").c_str(), 0444);
  const RunResult result = runprogram(scratch, "in.res\nout.res\n\n\n\n\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(secondline(result.errors), "Runtime error: Cannot write to file opened for READ\n");
  EXPECT_EQ(scratch.get("out.res"), "old\n");
}

TEST(OutputFile, DevicesAreWrittenWithoutCutting) {
  // /dev/null accepts every write, whereas /dev/full opens normally and then refuses each write
  // for lack of space. The second run thus reaches an error that appears only once data is written
  // out.
  const Scratch scratch;
  scratch.put("in.res", kInput);
  const RunResult toNull = runprogram(scratch, "in.res\n/dev/null\n\n\n\n\n");
  EXPECT_EQ(toNull.status, 0);
  EXPECT_EQ(toNull.errors, "");
  const RunResult toFull = runprogram(scratch, "in.res\n/dev/full\n\n\n\n\n");
  EXPECT_EQ(toFull.status, 2);  // a write that fails is never reported as success
  EXPECT_EQ(secondline(toFull.errors), "Runtime error: No space left on device\n");
}

}  // namespace
