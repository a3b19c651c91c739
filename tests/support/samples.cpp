// Listing the sample files.
#include "support/samples.hpp"

#include <algorithm>

// Takes only regular files directly in the folder; the extension must match exactly, so .RES is
// left out.
std::vector<std::string> samplefiles() {
  std::vector<std::string> names;
  std::error_code absent;
  // With the error code, a folder that cannot be opened gives no entries instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(kSamples, absent)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".res" || extension == ".ins")) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  if (names.empty()) names.push_back(kNoSamples);
  return names;
}
