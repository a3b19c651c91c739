// The sample instruction files beside the clone, listed for parameterised tests.
#include "support/corpus.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

fs::path samplefolder() {
  return fs::path(FRAGSORT_TESTDATA).parent_path().parent_path().parent_path() / "shared" / "corpus";
}

std::vector<std::string> samplefiles() {
  std::vector<std::string> names;
  std::error_code absent;
  for (const auto& entry : fs::directory_iterator(samplefolder(), absent)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".res" || extension == ".ins")) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  if (names.empty()) names.push_back(kNoSamples);
  return names;
}

std::string sampletestname(std::string filename) {
  std::replace_if(filename.begin(), filename.end(),
                  [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
  return filename;
}
