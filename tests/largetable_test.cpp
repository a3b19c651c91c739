// Tables beyond the dialogue's 10000 atoms, as the command line reads and sorts them: the
// reader grows the table and the passes sort every atom of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "input/atominput.hpp"
#include "model/blocks.hpp"
#include "records/units.hpp"
#include "sort/sortfrag.hpp"
#include "support/console.hpp"

namespace {

constexpr int32_t kChains = 300;
constexpr int32_t kChainLength = 40;  // re-sorted: 30 atoms or more

struct ChainAtom {
  int32_t chain, link;  // from 0
};

// Chains along x, 1.5 Å between links, 5 Å between chains, all atoms shuffled together and
// named by their place in the input.
std::vector<ChainAtom> shuffledchains() {
  std::vector<ChainAtom> atoms;
  for (int32_t c = 0; c < kChains; ++c) {
    for (int32_t l = 0; l < kChainLength; ++l) atoms.push_back({c, l});
  }
  std::mt19937 rng(7);
  std::shuffle(atoms.begin(), atoms.end(), rng);
  return atoms;
}

std::string resultfile(const std::vector<ChainAtom>& atoms) {
  std::string text = "TITL chains\n";
  for (size_t i = 0; i < atoms.size(); ++i) {
    std::string name = "C" + std::to_string(i + 1);
    name.resize(std::max<size_t>(name.size(), 4), ' ');  // the name fills the keyword's columns
    text += name + " 1 " + std::to_string(1.5 * atoms[i].link) + " " +
            std::to_string(5.0 * atoms[i].chain) + " 0.5 11 0.05\n";
  }
  return text + "END\n";
}

void readwithoutlimit(const std::string& contents) {
  initialblocks();
  cha.header.clear();
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite(contents.data(), 1, contents.size(), file), contents.size());
  std::rewind(file);
  io::attach(1, file, "large.res");
  atominput(kNoAtomLimit);
  io::detachall();
  std::fclose(file);
}

std::string name(int32_t position) {
  const Name& n = cha.aname[static_cast<size_t>(position)];
  std::string text(n.begin(), n.end());
  return text.erase(text.find_last_not_of(' ') + 1);
}

TEST(LargeTable, SortsEveryAtomOfATableBeyondTenThousand) {
  const std::vector<ChainAtom> input = shuffledchains();
  readwithoutlimit(resultfile(input));
  ASSERT_EQ(par.natom, kChains * kChainLength);
  ScriptedConsole console;
  const SortSummary summary = sortfrag(0, 0, SortQuestions{}, BondRule{});

  ASSERT_EQ(summary.fragments.size(), static_cast<size_t>(kChains));
  EXPECT_EQ(summary.leftover, 0);
  std::vector<int32_t> sortedorder = summary.order;
  std::sort(sortedorder.begin(), sortedorder.end());
  std::vector<int32_t> every(static_cast<size_t>(par.natom));
  std::iota(every.begin(), every.end(), 1);
  ASSERT_EQ(sortedorder, every);
  // Each fragment is one chain, contiguous, running from one end to the other.
  for (int32_t f = 0; f < kChains; ++f) {
    SCOPED_TRACE("fragment " + std::to_string(f + 1));
    const int32_t first = f * kChainLength + 1;
    const ChainAtom& start = input[static_cast<size_t>(summary.order[static_cast<size_t>(first) - 1]) - 1];
    EXPECT_TRUE(start.link == 0 || start.link == kChainLength - 1);
    EXPECT_EQ(summary.fragments[static_cast<size_t>(f)].start, summary.order[static_cast<size_t>(first) - 1]);
    for (int32_t p = first; p < first + kChainLength; ++p) {
      const int32_t was = summary.order[static_cast<size_t>(p) - 1];
      const ChainAtom& atom = input[static_cast<size_t>(was) - 1];
      ASSERT_EQ(name(p), "C" + std::to_string(was));
      ASSERT_EQ(par.ifrag[static_cast<size_t>(p)], f + 1);
      ASSERT_EQ(atom.chain, start.chain);
      ASSERT_EQ(std::abs(atom.link - start.link), p - first);
    }
  }
}

}  // namespace
