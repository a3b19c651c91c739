// Installing into a staging folder: the installed program runs a scripted dialogue, and the
// manual page is installed and renders without warnings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/runprogram.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = fs::path(FRAGSORT_TESTDATA).parent_path().parent_path();
const fs::path kManualPage = kSourceRoot / "doc" / "fragsort.1";
const fs::path kExample = kSourceRoot / "doc" / "example.res";

// Input, output, no lists, farthest atom, Enter at the pause and at the end.
constexpr std::string_view kAnswers = "example.res\nsorted.res\nn\n\n\n\n";

// A path in single quotes for the shell.
std::string quoted(const fs::path& path) {
  std::string text(1, '\'');
  text.append(path.string()).push_back('\'');
  return text;
}

// Runs a shell command with its output in `log`; true when it exits with status 0.
bool shell(const std::string& command, const fs::path& log) {
  return std::system((command + " >" + quoted(log) + " 2>&1").c_str()) == 0;
}

// A run of `program` on the worked example in a folder of its own.
struct ExampleRun {
  RunResult result;
  std::string output;
};

ExampleRun runexample(const std::string& program) {
  const Scratch folder;
  folder.put("example.res", readfile(kExample));
  ExampleRun run{runprogram(folder, kAnswers, program), ""};
  if (folder.has("sorted.res")) run.output = folder.get("sorted.res");
  return run;
}

TEST(Install, StagedProgramRunsTheDialogueAndTheManualPageComesAlong) {
  const Scratch stage;
  const fs::path build = fs::path(FRAGSORT_BINARY).parent_path();
  const fs::path log = stage.dir() / "install.log";
  ASSERT_TRUE(shell("DESTDIR=" + quoted(stage.dir() / "root") + " cmake --install " + quoted(build) +
                        " --prefix /usr/local",
                    log))
      << readfile(log);

  const fs::path prefix = stage.dir() / "root" / "usr" / "local";
  const fs::path program = prefix / "bin" / "fragsort";
  const fs::path page = prefix / "share" / "man" / "man1" / "fragsort.1";
  ASSERT_TRUE(fs::exists(program));
  ASSERT_TRUE(fs::exists(page)) << "the build folder was configured before doc/fragsort.1 existed";
  EXPECT_EQ(readfile(page), readfile(kManualPage));

  const ExampleRun installed = runexample(program.string());
  EXPECT_EQ(installed.result.status, 0);
  EXPECT_EQ(installed.result.errors, "");
  EXPECT_TRUE(installed.output.starts_with("TITL "));
  EXPECT_TRUE(installed.output.ends_with("HKLF 4\r\nEND\r\n"));

  const ExampleRun built = runexample(FRAGSORT_BINARY);
  EXPECT_EQ(installed.result.console, built.result.console);
  EXPECT_EQ(installed.output, built.output);
}

TEST(ManualPage, RendersWithoutWarnings) {
  const Scratch scratch;
  const fs::path log = scratch.dir() / "groff.log";
  if (!shell("command -v groff", log)) GTEST_SKIP() << "groff is not installed";
  ASSERT_TRUE(shell("groff -man -ww -z " + quoted(kManualPage), log)) << readfile(log);
  EXPECT_EQ(readfile(log), "");
}

}  // namespace
