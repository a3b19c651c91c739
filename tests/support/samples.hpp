// The sample instruction files kept beside the clone (../shared/corpus), for tests that run
// every one of them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

inline const std::filesystem::path kSamples =
    std::filesystem::path(FRAGSORT_TESTDATA).parent_path().parent_path().parent_path() / "shared" / "corpus";
inline constexpr const char* kNoSamples = "no-samples";

// The .res and .ins files by name, sorted; only kNoSamples when there are none.
std::vector<std::string> samplefiles();
