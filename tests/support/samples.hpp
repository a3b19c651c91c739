// The sample corpus of real instruction files kept beside the clone, for tests that run them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// ../shared/corpus beside the clone.
std::filesystem::path samplefolder();

// The .res and .ins files there, by name; one entry kNoSamples when there are none, so that
// the test says it skipped them.
inline constexpr const char* kNoSamples = "no-samples";
std::vector<std::string> samplefiles();

// A test name made from a file name.
std::string sampletestname(const std::string& file);
inline std::string sampletestname(const testing::TestParamInfo<std::string>& param) {
  return sampletestname(param.param);
}
