// Real instruction files from public sources, sorted in both modes: every atom is kept,
// every fragment number marks one contiguous group of bonded atoms. The files lie beside
// the repository and are not part of it; without them the test is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "input/atominput.hpp"
#include "model/blocks.hpp"
#include "model/bondtest.hpp"
#include "model/orthogonal.hpp"
#include "records/units.hpp"
#include "sort/sortfrag.hpp"
#include "support/console.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(FRAGSORT_TESTDATA) / "../../../shared/corpus";

std::vector<fs::path> corpusfiles() {
  std::vector<fs::path> files;
  if (!fs::exists(kCorpus)) return files;
  for (const auto& entry : fs::directory_iterator(kCorpus)) {
    const std::string extension = entry.path().extension();
    if (extension == ".res" || extension == ".ins") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Coordinates by their bits, so that records with not-a-number coordinates compare too.
using Record = std::tuple<std::string, uint32_t, uint32_t, uint32_t, int32_t>;

std::multiset<Record> records() {
  std::multiset<Record> all;
  for (int32_t p = 1; p <= par.natom; ++p) {
    const auto i = static_cast<size_t>(p);
    all.insert({std::string(cha.aname[i].begin(), cha.aname[i].end()), std::bit_cast<uint32_t>(par.x[i]),
                std::bit_cast<uint32_t>(par.y[i]), std::bit_cast<uint32_t>(par.z[i]), par.isfac[i]});
  }
  return all;
}

bool bonded(int32_t p, int32_t q) {
  const auto a = static_cast<size_t>(p);
  const auto b = static_cast<size_t>(q);
  return squareddistance(par.x[a], par.y[a], par.z[a], par.x[b], par.y[b], par.z[b]) < kBondLimit;
}

// The positions p..last hold one group connected through bonds among its own atoms.
bool connected(int32_t first, int32_t last) {
  std::vector<int32_t> reached{first};
  std::set<int32_t> seen{first};
  for (size_t t = 0; t < reached.size(); ++t) {
    for (int32_t q = first; q <= last; ++q) {
      if (!seen.count(q) && bonded(reached[t], q)) {
        seen.insert(q);
        reached.push_back(q);
      }
    }
  }
  return static_cast<int32_t>(reached.size()) == last - first + 1;
}

void loadfile(const fs::path& path) {
  initialblocks();
  cha.header.clear();
  std::FILE* file = std::fopen(path.c_str(), "r");
  ASSERT_NE(file, nullptr);
  io::attach(1, file, path.filename());
  atominput();
  std::fclose(file);
  io::detachall();
  orthogonal(1);
}

class CorpusFile : public testing::TestWithParam<fs::path> {};

TEST_P(CorpusFile, SortingKeepsEveryAtomAndMarksConnectedGroups) {
  for (const int32_t imode : {0, 1}) {
    loadfile(GetParam());
    const std::multiset<Record> before = records();
    // A name that matches no atom: an empty answer would pick an atom with a blank name,
    // whose group then shares its number with the fragment left behind.
    std::string answers = "\n";
    for (int i = 0; i < 500; ++i) answers += "?\n";
    ScriptedConsole console(answers);
    sortfrag(1, imode);
    EXPECT_EQ(records(), before) << "mode " << imode;
    std::map<int32_t, std::pair<int32_t, int32_t>> spans;  // first and last position of each number
    for (int32_t p = 1; p <= par.natom; ++p) {
      const int32_t k = par.ifrag[static_cast<size_t>(p)];
      if (k == 0) continue;
      auto [span, fresh] = spans.try_emplace(k, p, p);
      EXPECT_TRUE(fresh || span->second.second == p - 1) << "fragment " << k << " is not contiguous";
      span->second.second = p;
    }
    for (const auto& [k, span] : spans) {
      EXPECT_TRUE(connected(span.first, span.second)) << "fragment " << k << ", mode " << imode;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusFile, testing::ValuesIn(corpusfiles()),
                         [](const testing::TestParamInfo<fs::path>& param) {
                           std::string name = param.param.stem();
                           std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusFile);

}  // namespace
