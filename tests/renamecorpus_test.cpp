// Every sample file renamed: the renamed file holds the same model when its atoms are matched
// by their sites (residue, PART and the rest of the atom record) rather than their names, by
// our own reading of every instruction and by the shelxfile package; its names have the form
// journals ask for; renaming it again changes no byte. A file that is not renamed is refused
// for one of the reasons renaming has.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "keep/fields.hpp"
#include "keep/keepreader.hpp"
#include "keep/keepsort.hpp"
#include "model/inputerror.hpp"
#include "support/corpus.hpp"
#include "support/namedatoms.hpp"
#include "support/packagecompare.hpp"
#include "support/runprogram.hpp"


namespace {

// The files that are not renamed, and the words of their refusal.
const std::map<std::string, std::string> kRefused{
    {"odd_no_titl_tabs_lowercase.res", "names no atom"},  // refused by keep mode already
    {"p-31c_phosphonium_chloride_zprime2.res", "cannot rename: the included file"},
    {"p21c_alga_cf3_disorder_resi.res", "an instruction for several residues names the same atoms in each"},
    {"p21n_fe6_cage_1065atoms.ins", "would pass 4 characters"},
};

// Files renamed otherwise a second time. This one's SAME_PEN, SAME_FBEN and SAME_CCF3 stand
// before the first atom, so they govern the first atoms of the list (as warned), which are
// therefore written in input order ahead of the walk; their new numbers then settle a tie of
// the next sort otherwise (a mesityl ring reached from both ends). Without those lines the file
// renames alike twice (below). A file renamed alike twice must leave this list.
const std::set<std::string> kTiesByText{"p-1_in6_ccf3_disorder_518atoms.res"};

KeepChoices renaming() {
  KeepChoices choices;
  choices.describe = false;
  choices.rename = true;
  return choices;
}

// The renamed text, or nothing with the refusal in `why`.
std::optional<std::string> renamed(const std::string& text, std::string& why) {
  try {
    return keepsort(text, renaming()).text;
  } catch (const InputError& error) {
    why = error.what();
    return std::nullopt;
  }
}

struct Parsed {
  std::string element;
  int32_t number = 0;
  char letter = 0;
};

const std::regex kForm("([A-Za-z]{1,2})([1-9][0-9]*)([A-Z]?)");

std::optional<Parsed> parsed(const std::string& name) {
  std::smatch match;
  if (name.size() > 4 || !std::regex_match(name, match, kForm)) return std::nullopt;
  return Parsed{uppercased(match[1].str()), std::stoi(match[2].str()), match[3].length() ? match[3].str()[0] : '\0'};
}

// The residues whose names another residue repeats: they count from 1 of their own.
std::set<int32_t> ownscopes(const KeepFile& file) {
  std::map<std::string, std::set<int32_t>> residuesof;
  for (const KeepAtom& atom : file.atoms) {
    if (!atom.qpeak) residuesof[atom.key].insert(atom.residue);
  }
  std::set<int32_t> own;
  for (const KeepAtom& atom : file.atoms) {
    if (!atom.qpeak && atom.residue != 0 && residuesof[atom.key].size() > 1) own.insert(atom.residue);
  }
  return own;
}

// The residues of their own that follow a lower residue of their class: they take its names
// atom by atom, in their own order.
std::set<int32_t> followers(const KeepFile& file, const std::set<int32_t>& own) {
  std::map<std::string, int32_t> lowest;
  for (const int32_t r : own) {
    const auto found = file.residueclass.find(r);
    if (found != file.residueclass.end() && !found->second.empty()) lowest.try_emplace(found->second, r);
  }
  std::set<int32_t> following;
  for (const int32_t r : own) {
    const auto found = file.residueclass.find(r);
    if (found != file.residueclass.end() && !found->second.empty() && lowest[found->second] != r) following.insert(r);
  }
  return following;
}

// Every fault of form, uniqueness, rising numbers and hydrogen numbers, one a line.
std::string namefaults(const std::string& text) {
  const KeepFile file = readkeep(text);
  const std::set<int32_t> own = ownscopes(file);
  const std::set<int32_t> following = followers(file, own);
  std::set<std::pair<int32_t, std::string>> seen;
  std::map<std::pair<int32_t, std::string>, int32_t> highest;  // scope, element: highest number
  std::string faults;
  int32_t parentnumber = -1;  // of the last atom other than hydrogen
  for (const KeepAtom& atom : file.atoms) {
    if (atom.qpeak) continue;
    const auto name = parsed(atom.name);
    const std::string element = uppercased(file.elements[static_cast<size_t>(atom.sfac - 1)]);
    if (!name || name->element != element) {
      faults += atom.name + ": not element, number and letter\n";
      continue;
    }
    if (!seen.insert({atom.residue, atom.key}).second) faults += atom.name + " twice in residue " + std::to_string(atom.residue) + "\n";
    if (atom.hydrogen) {
      if (atom.afix != 0 && name->number != parentnumber) faults += atom.name + ": not its parent's number\n";
      continue;
    }
    parentnumber = name->number;
    if (following.contains(atom.residue)) continue;
    int32_t& most = highest[{own.contains(atom.residue) ? atom.residue : -1, element}];
    if (name->number > most + 1) faults += atom.name + ": skips numbers after " + std::to_string(most) + "\n";
    most = std::max(most, name->number);
  }
  return faults;
}

class RenameCorpus : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
    text_ = readfile(samplefolder() / GetParam());
    named_ = renamed(text_, why_);
    const auto refused = kRefused.find(GetParam());
    if (refused != kRefused.end()) {
      EXPECT_FALSE(named_.has_value()) << GetParam() << " is renamed";
      EXPECT_NE(why_.find(refused->second), std::string::npos) << why_;
      return;
    }
    ASSERT_TRUE(named_.has_value()) << why_;
  }

  // A file refused as it should be has nothing more to show.
  bool refused() const { return !named_.has_value() && kRefused.contains(GetParam()); }

  std::string text_, why_;
  std::optional<std::string> named_;
};

TEST_P(RenameCorpus, EveryInstructionNamesTheSameSites) {
  if (refused()) return;
  EXPECT_EQ(differences(namedsites(text_), namedsites(*named_)), "");
}

// Renaming governs what sorting alone governs.
TEST_P(RenameCorpus, AfixSameAndAnisGovernTheSameSites) {
  if (refused()) return;
  EXPECT_EQ(differences(governedsites(keepsort(text_).text), governedsites(*named_)), "");
}

TEST_P(RenameCorpus, ThePackageReadsTheSameAtomsBySite) {
  if (refused()) return;
  const Scratch scratch;
  const int verdict = packagecompare(scratch, text_, *named_, true);
  if (verdict == 3) GTEST_SKIP() << "the package reads no atoms from " << GetParam();
  EXPECT_EQ(verdict, 0) << scratch.get("report");
}

TEST_P(RenameCorpus, NamesHaveTheirFormAndRiseAlongTheList) {
  if (refused()) return;
  EXPECT_EQ(namefaults(*named_), "");
}

TEST_P(RenameCorpus, RenamingAgainChangesNoByte) {
  if (refused()) return;
  const bool again = keepsort(*named_, renaming()).text == *named_;
  if (kTiesByText.contains(GetParam())) {
    EXPECT_FALSE(again) << GetParam() << " renames alike twice now: take it off the list of ties";
  } else {
    EXPECT_TRUE(again);
  }
}

TEST(RenameCorpusTies, WithoutItsMisplacedHeadSamesTheIndiumFileRenamesAlikeTwice) {
  const std::string sample = "p-1_in6_ccf3_disorder_518atoms.res";
  if (!std::filesystem::exists(samplefolder() / sample)) GTEST_SKIP() << missingsample(samplefolder() / sample);
  std::istringstream input(readfile(samplefolder() / sample));
  std::string text;
  for (std::string line; std::getline(input, line);) {
    if (!line.starts_with("SAME_")) text.append(line).append("\n");
  }
  const std::string once = keepsort(text, renaming()).text;
  EXPECT_EQ(keepsort(once, renaming()).text, once);
}

INSTANTIATE_TEST_SUITE_P(Samples, RenameCorpus, testing::ValuesIn(samplefiles()),
                         [](const auto& param) { return sampletestname(param.param); });

}  // namespace
