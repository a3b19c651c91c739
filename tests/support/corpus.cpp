// The sample instruction files beside the clone, listed for parameterised tests.
#include "support/corpus.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

fs::path samplefolder() {
  return fs::path(FRAGSORT_TESTDATA).parent_path().parent_path().parent_path() / "shared" / "corpus";
}

std::string missingsample(const fs::path& sample) {
  if (!fs::is_directory(samplefolder())) return "no sample corpus at " + samplefolder().lexically_normal().string();
  return "no sample " + sample.string();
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

const std::map<std::string, ClassicRefusal>& classicrefusals() {
  // A SHELXS-86 input with its reflections written in after HKLF and no END line: the
  // dialogue takes them for atoms, as its reader is defined to.
  static const std::map<std::string, ClassicRefusal> refusals{
      {"odd_shelxs86_inline_hkl_no_end.ins",
       {14, "the classic format would take this line for an atom (it stands after HKLF, and the classic format "
            "reads on up to END)"}}};
  return refusals;
}

std::string sampletestname(std::string filename) {
  std::replace_if(filename.begin(), filename.end(),
                  [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
  return filename;
}
