// Whole runs of the built program, one folder of tests/data/e2e per case:
//   answers  the console input;  status  the exit status;  console  the standard output;
//   errors   (optional) the standard error, with <place> standing for the statement's place;
//   in/      files put into the empty working folder before the run;
//   out/     files expected in the folder afterwards, byte for byte (files of in/ that the
//            run must leave unchanged need not be repeated there).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/runprogram.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kCases = fs::path(FRAGSORT_TESTDATA) / "e2e";

std::vector<std::string> casenames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kCases)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::set<std::string> filesin(const fs::path& dir) {
  std::set<std::string> names;
  if (!fs::exists(dir)) return names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

std::string withoutplace(const std::string& errors) {
  static const std::regex place(R"(^At line [0-9]+ of file [A-Za-z0-9_.]+ \()");
  return std::regex_replace(errors, place, "At <place> (");
}

class EndToEnd : public testing::TestWithParam<std::string> {};

TEST_P(EndToEnd, WritesExactlyTheExpectedBytes) {
  const fs::path dir = kCases / GetParam();
  const Scratch scratch;
  for (const std::string& name : filesin(dir / "in")) scratch.put(name, readfile(dir / "in" / name));

  const RunResult result = runprogram(scratch, readfile(dir / "answers"));

  EXPECT_EQ(result.status, std::stoi(readfile(dir / "status")));
  EXPECT_EQ(result.console, readfile(dir / "console"));
  if (fs::exists(dir / "errors")) {
    EXPECT_EQ(withoutplace(result.errors), readfile(dir / "errors"));
  } else {
    EXPECT_EQ(result.errors, "");
  }
  std::set<std::string> expected = filesin(dir / "in");
  for (const std::string& name : filesin(dir / "out")) {
    expected.insert(name);
    EXPECT_EQ(scratch.get(name), readfile(dir / "out" / name)) << name;
  }
  for (const std::string& name : filesin(dir / "in")) {
    if (!fs::exists(dir / "out" / name)) {
      EXPECT_EQ(scratch.get(name), readfile(dir / "in" / name)) << name;
    }
  }
  EXPECT_EQ(filesin(scratch.dir()), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, testing::ValuesIn(casenames()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           std::string name = param.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
