// Finding the sample corpus and naming its files as test cases.
#include "support/samples.hpp"

#include <algorithm>
#include <cctype>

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

std::string sampletestname(const std::string& file) {
  std::string name = file;
  std::replace_if(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
  return name;
}
