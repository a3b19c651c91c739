// The sample instruction files kept beside the clone (../shared/corpus), for tests that run
// over every one of them; the files are not part of the repository.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Stands in for the file names when the folder is missing or holds none, so that the test
// can report the missing corpus instead of vanishing.
inline constexpr const char* kNoSamples = "no-samples";

std::filesystem::path samplefolder();

// Why a test of `sample` (a file of the folder, or the folder) is skipped; the same words for
// every test when the whole folder is missing, so that the skips add up to one reason.
std::string missingsample(const std::filesystem::path& sample);

// The .res and .ins files of the folder by name, sorted; kNoSamples alone when there are none.
std::vector<std::string> samplefiles();

// The samples that the classic reader misreads and the command line refuses for the classic
// format, with the line and the words of the refusal.
struct ClassicRefusal {
  int32_t line;
  std::string what;
};
const std::map<std::string, ClassicRefusal>& classicrefusals();

// A test name out of a file name: every character that is no letter or digit becomes '_'.
std::string sampletestname(std::string filename);
