// The two-pass ordering: partition, pause, re-sort in both modes, and its console lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "sort/sortfrag.hpp"
#include "support/console.hpp"
#include "support/table.hpp"

namespace {

using Names = std::vector<std::string>;

// Flattens the groups into one atom list, in the order given. An atom's place in the result
// decides its table position, so with groups of 3 and 2 atoms the second group starts at position
// 4.
std::vector<TestAtom> joined(std::vector<std::vector<TestAtom>> parts) {
  std::vector<TestAtom> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The search resumes one character past each hit, so overlapping matches count too.
size_t occurrences(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

// Runs a whole sort from a fresh table and returns everything written to the console. The sorted
// table stays loaded, so tablenames() and tablefragments() afterwards describe this run until the
// next load. The mode comes before the listing flag here, while sortfrag takes them the other way
// round.
std::string sorted(const std::vector<TestAtom>& atoms, const std::string& answers, int32_t imode,
                   int32_t ilist = 0) {
  loadtable(atoms);
  ScriptedConsole console(answers);
  sortfrag(ilist, imode);
  return console.written();
}

TEST(FirstPass, MakesOneFragmentForSmallTables) {
  // The groups lie 20 apart, so no bond joins them. After the three A atoms only two are left, too
  // few for another fragment, and they keep number 0. The single line end answers the pause
  // between the passes.
  const std::string said = sorted(joined({chain("A", 3, 0, 0), chain("B", 2, 0, 20)}), "\n", 0);
  EXPECT_EQ(tablefragments(), (std::vector<int32_t>{1, 1, 1, 0, 0}));
  EXPECT_EQ(said,
            "\r\n  >> SORT started at: A1    \r\n"
            "\r\n  >> Remaining  2 atoms are NOT devided to any fragment.\r\n"
            "     These atoms have no fragment nunber.\r\n"
            "\r\n\r\n\r\n   ------- OK? : "
            "\r\n  >> FRAGMENT 1 has ONLY  3 atoms.\r\n"
            "     This fragment will NOT BE sorted. Sorry.\r\n");
}

TEST(FirstPass, StopsWhenTwentyFiveOrFewerAtomsAreLeft) {
  // One atom, then 25 or 26 single atoms far apart.
  for (const int left : {25, 26}) {
    std::vector<TestAtom> atoms;
    // Makes left + 1 atoms, spaced 10 apart so that each is a fragment of its own. The first
    // fragment takes S0 and leaves exactly `left` atoms.
    for (int i = 0; i <= left; ++i) atoms.push_back({"S" + std::to_string(i), 10.0f * static_cast<float>(i), 0, 0});
    const std::string said = sorted(atoms, "\n", 0);
    // With 25 left the pass stops after S0. With 26 left it starts again at S1 and then stops with
    // 25, so both runs end on the same remaining count.
    const bool another = left == 26;
    EXPECT_EQ(occurrences(said, "SORT started"), another ? 2u : 1u);
    EXPECT_NE(said.find(another ? "Remaining 25 atoms" : "Remaining 25 atoms"), std::string::npos);
  }
}

TEST(FirstPass, ReportsZeroWhenTheLastFragmentEndsTheTable) {
  const std::string said = sorted(chain("C", 40, 0, 0), "\n", 0);
  EXPECT_NE(said.find("\r\n  >> Remaining  0 atoms are NOT devided to any fragment.\r\n"
                      "     These atoms have no fragment nunber.\r\n"),
            std::string::npos);
}

// With no atoms there is no start line, but the remaining count and the pause still appear, so the
// script must still hold a line end.
TEST(FirstPass, EmptyTableMakesNoFragment) {
  EXPECT_EQ(sorted({}, "\n", 0),
            "\r\n  >> Remaining  0 atoms are NOT devided to any fragment.\r\n"
            "     These atoms have no fragment nunber.\r\n"
            "\r\n\r\n\r\n   ------- OK? : ");
}

TEST(SecondPass, ResortsFragmentsOfThirtyAtomsOrMore) {
  for (const int n : {29, 30}) {
    // Thirty atoms get one start line from each pass; 29 get only the first and then the refusal.
    // The blank after C1 in the searched text keeps C10 to C19 from matching.
    const std::string said = sorted(chain("C", n, 0, 0), "\n", 0);
    const bool resorted = n == 30;
    // A chain's farthest atom from the centre is its first end.
    EXPECT_EQ(occurrences(said, "SORT started at: C1 "), resorted ? 2u : 1u);
    EXPECT_EQ(said.find("has ONLY 29 atoms.") != std::string::npos, !resorted);
  }
}

TEST(SecondPass, TieForTheFarthestAtomGoesToTheLowerPosition) {
  // Both ends of a symmetric chain are equally far from the centre; store the chain so that
  // the far end stands first.
  std::vector<TestAtom> atoms = chain("C", 31, 0, 0);
  // C31 now stands at position 1 and C1 at 31. If the tie went to the higher position, the second
  // start line would name C1.
  std::reverse(atoms.begin(), atoms.end());
  const std::string said = sorted(atoms, "\n", 0);
  EXPECT_EQ(occurrences(said, "SORT started at: C31 "), 2u);
  EXPECT_EQ(tablenames().front(), "C31");
}

TEST(SecondPass, LargeFragmentMovesInFrontOfSmallerOnes) {
  const auto small = chain("S", 5, 0, 0);
  const auto large = chain("L", 30, 0, 20);
  // The first pass numbers S as 1, leaves 33 atoms, numbers L as 2 and stops with the three Q
  // atoms. The second pass leaves S unsorted and puts L in front of it.
  sorted(joined({small, large, chain("Q", 3, 0, 40)}), "\n", 0);
  Names expected;
  for (const auto& part : {large, small, chain("Q", 3, 0, 40)}) {
    for (const auto& atom : part) expected.push_back(atom.name);
  }
  EXPECT_EQ(tablenames(), expected);
  // Fragment numbers travel with their atoms and are not renumbered, so the 2s come before the 1s.
  std::vector<int32_t> fragments(30, 2);
  fragments.insert(fragments.end(), {1, 1, 1, 1, 1, 0, 0, 0});
  EXPECT_EQ(tablefragments(), fragments);
}

TEST(SecondPass, NamedStartAtomInTheFragment) {
  // The first line end answers the pause; C10 then answers the question for fragment 1.
  const std::string said = sorted(chain("C", 30, 0, 0), "\nC10\n", 1);
  const Names names = tablenames();
  EXPECT_EQ(names[0], "C10");
  // The order is breadth-first: both neighbours of the start atom follow it, the one at the lower
  // position first.
  EXPECT_EQ((Names{names[1], names[2]}), (Names{"C9", "C11"}));
  EXPECT_NE(said.find("\r\n\r\n  :: ATOMS of FRAGMENT 1\r\n     C1    C2    C3    "), std::string::npos);
  EXPECT_NE(said.find("C30   \r\n\r\n    INPUT START ATOM ([Cr]=Atom having the LONGEST vector): "
                      "\r\n  >> SORT started at: C10   \r\n"),
            std::string::npos);
}

TEST(SecondPass, EmptyAnswerTakesTheFarthestAtomUnlessABlankNameExists) {
  auto atoms = chain("C", 30, 0, 0);
  // Puts C30 at position 1, so it wins the tie between the two ends when the empty answer falls
  // back to the farthest atom.
  std::reverse(atoms.begin(), atoms.end());
  sorted(atoms, "\n\n", 1);
  EXPECT_EQ(tablenames().front(), "C30");
  // An empty answer is compared with the names first. Now that one atom has a blank name, the
  // answer matches it and the fallback to the farthest atom is not used.
  atoms[10].name = "";
  sorted(atoms, "\n\n", 1);
  EXPECT_EQ(tablenames().front(), "");
}

TEST(SecondPass, NameFromALaterFragmentTakesItsPlace) {
  const auto first = chain("A", 30, 0, 0);
  const auto second = chain("B", 30, 0, 20);
  // B5 is given while fragment 1 is being sorted. The name search reaches into the later fragment,
  // so all 30 B atoms move to the front and take number 1. The A atoms follow from position 31,
  // and fragment 2 is left with none.
  const std::string said = sorted(joined({first, second}), "\nB5\n\n", 1);
  EXPECT_EQ(tablenames().front(), "B5");
  EXPECT_EQ(tablenames()[30], "A1");
  const std::vector<int32_t> fragments = tablefragments();
  EXPECT_EQ(std::count(fragments.begin(), fragments.end(), 1), 60);
  EXPECT_NE(said.find("\r\n\r\n  :: ATOMS of FRAGMENT 2\r\n"
                      "\r\n  >> FRAGMENT 2 has ONLY  0 atoms.\r\n"
                      "     This fragment will NOT BE sorted. Sorry.\r\n"),
            std::string::npos);
}

TEST(SecondPass, NameInFrontOfTheInsertionPositionIsPassedOver) {
  auto first = chain("A", 30, 0, 0);
  auto second = chain("B", 30, 0, 20);
  std::reverse(second.begin(), second.end());
  // The second A1 answers for fragment 2, but that atom already stands at position 1, ahead of
  // position 31 where this fragment is placed. It finds no match, and the farthest atom is used
  // instead.
  sorted(joined({first, second}), "\nA1\nA1\n", 1);
  const Names names = tablenames();
  EXPECT_EQ(names[0], "A1");
  EXPECT_EQ(names[30], "B30");  // the farthest atom of the second fragment, at its lower position
  std::vector<int32_t> fragments(30, 1);
  fragments.insert(fragments.end(), 30, 2);
  EXPECT_EQ(tablefragments(), fragments);
}

TEST(SecondPass, SmallFragmentInInputModeAsksNothing) {
  const std::string said = sorted(chain("C", 29, 0, 0), "\n", 1);
  EXPECT_EQ(said.substr(said.find("OK? : ")),
            "OK? : \r\n\r\n  :: ATOMS of FRAGMENT 1\r\n"
            "\r\n  >> FRAGMENT 1 has ONLY 29 atoms.\r\n"
            "     This fragment will NOT BE sorted. Sorry.\r\n");
}

TEST(SecondPass, AllAtomsAtOnePointStartFromTheFirst) {
  std::vector<TestAtom> atoms;
  // Every distance from the centre is zero, so no atom is farther out than another and the lowest
  // position must win.
  for (int i = 1; i <= 30; ++i) atoms.push_back({"P" + std::to_string(i), 1, 1, 1});
  const std::string said = sorted(atoms, "\n", 0);
  EXPECT_EQ(occurrences(said, "SORT started at: P1 "), 2u);
  EXPECT_EQ(tablenames().front(), "P1");
}

TEST(SecondPass, ListsEveryResortedFragmentAgain) {
  // The listing flag is 1 here. Both the size line and the remaining line appear once in the first
  // pass and again when fragment 1 is re-sorted.
  const std::string said = sorted(joined({chain("A", 30, 0, 0), chain("B", 2, 0, 20)}), "\n", 0, 1);
  EXPECT_EQ(occurrences(said, "   > This fragment has  30 atoms \r\n"), 2u);
  EXPECT_EQ(occurrences(said, "   > REMAINING:   2 ATOMS\r\n"), 2u);
}

// ---------------------------------------------------------------- the callable sort

// Without the blanks behind it; a name never set (all zero bytes) is empty.
std::string text(const Name& name) {
  std::string typed(name.begin(), name.end());
  // The explicit length 2 keeps the zero byte in the set of trimmed characters. For a name of only
  // blanks or zeros the search returns npos, and adding 1 wraps to 0, so the whole string is
  // erased.
  return typed.erase(typed.find_last_not_of(std::string(" \0", 2)) + 1);
}

// A comparable, printable copy of a fragment report, with the start name trimmed to plain text.
// Tests fill it by position, so the order of the members matters.
struct Report {
  int32_t number, size;
  bool resorted;
  int32_t start;
  std::string startname;
  bool operator==(const Report&) const = default;
  // GoogleTest finds this function by argument lookup and uses it to show readable values when a
  // comparison fails.
  friend void PrintTo(const Report& r, std::ostream* out) {
    *out << "{" << r.number << ", " << r.size << ", " << r.resorted << ", " << r.start << ", \""
         << r.startname << "\"}";
  }
};

std::vector<Report> reports(const SortSummary& summary) {
  std::vector<Report> all;
  for (const FragmentReport& f : summary.fragments) {
    all.push_back({f.number, f.size, f.resorted, f.start, text(f.startname)});
  }
  return all;
}

// The names now at positions 1..natom taken from the input by the summary's order.
Names inorder(const std::vector<TestAtom>& input, const SortSummary& summary) {
  Names names;
  // The order holds input positions counted from 1, hence the subtraction: an entry of 6 picks
  // input[5].
  for (const int32_t was : summary.order) names.push_back(input[static_cast<size_t>(was) - 1].name);
  return names;
}

// Stored as: 5 atoms of S, 30 of L (last atom first), 3 lone Q atoms.
std::vector<TestAtom> smalllargelone() {
  auto large = chain("L", 30, 0, 20);
  // After the reversal L30 is at input position 6, behind the five S atoms, and L12 is at 6 + 18 =
  // 24.
  std::reverse(large.begin(), large.end());
  return joined({chain("S", 5, 0, 0), large,
                 {{"Q1", 0, 0, 40}, {"Q2", 0, 0, 50}, {"Q3", 0, 0, 60}}});
}

TEST(SortSummary, GivesFragmentsStartAtomsAndTheOverallOrder) {
  const std::vector<TestAtom> input = smalllargelone();
  loadtable(input);
  ScriptedConsole console("\n");
  const SortSummary summary = sortfrag(0, 0);
  // Fragment 2 is re-sorted from L30, which stood at input position 6.
  EXPECT_EQ(reports(summary), (std::vector<Report>{{1, 5, false, 0, ""}, {2, 30, true, 6, "L30"}}));
  EXPECT_EQ(summary.leftover, 3);
  // The order must combine the moves of both passes; one that covered only the second pass would
  // index the wrong input atoms.
  EXPECT_EQ(inorder(input, summary), tablenames());
  EXPECT_EQ(tablenames().front(), "L30");
}

TEST(SortSummary, EmptyTable) {
  loadtable({});
  ScriptedConsole console("\n");
  const SortSummary summary = sortfrag(0, 0);
  EXPECT_TRUE(summary.fragments.empty());
  EXPECT_TRUE(summary.order.empty());
  EXPECT_EQ(summary.leftover, 0);
}

// The caller's hooks are asked in place of the console: the pause once between the passes,
// the start name once for each fragment of 30 atoms or more, with the atoms it holds then.
TEST(SortQuestions, HooksAnswerInPlaceOfTheConsole) {
  const std::vector<TestAtom> input = smalllargelone();
  loadtable(input);
  ScriptedConsole console("");  // any read from the console would stop the run
  std::vector<std::string> asked;
  SortQuestions questions;
  // Reads the table at the moment of the call. Fragment 1 is still in front then; after the second
  // pass the first atom belongs to fragment 2.
  questions.pause = [&] { asked.push_back("pause after " + std::to_string(tablefragments()[0])); };
  questions.startname = [&](std::span<const int32_t> run) {
    Names shown;
    // The numbers in the run index the name table directly, without the shift by one that the
    // input vector needs.
    for (const int32_t atom : run) shown.push_back(text(cha.aname[static_cast<size_t>(atom)]));
    asked.push_back("start among " + shown.front() + ".." + shown.back() + " of " +
                    std::to_string(run.size()));
    return nameof("L12");
  };
  const SortSummary summary = sortfrag(0, 1, questions, BondRule{});
  // After the first pass the large fragment stands from position 6 on, in breadth-first order
  // from its first atom, L30.
  EXPECT_EQ(asked, (std::vector<std::string>{"pause after 1", "start among L30..L1 of 30"}));
  // The start is reported as the position in the input, 24, not the place L12 held after the first
  // pass.
  EXPECT_EQ(reports(summary)[1], (Report{2, 30, true, 24, "L12"}));
  EXPECT_EQ(tablenames().front(), "L12");
  EXPECT_EQ(inorder(input, summary), tablenames());
  EXPECT_EQ(console.written().find("OK?"), std::string::npos);
}

TEST(SortQuestions, EmptyHooksAskNothingAndTakeTheFarthestAtom) {
  loadtable(smalllargelone());
  ScriptedConsole console("");
  // Even in input mode, unset hooks mean no pause and no question, so the empty script suffices.
  // L30 and L1 tie for farthest, and L30 has the lower position.
  const SortSummary summary = sortfrag(0, 1, SortQuestions{}, BondRule{});
  EXPECT_EQ(reports(summary)[1], (Report{2, 30, true, 6, "L30"}));
}

// Radius 0.5 bonds the chain's atoms 1.5 Å apart (limit 1.5 Å: not bonded), 0.6 does (1.7 Å);
// different non-zero parts part the chain, part 0 bonds with every part.
TEST(BondRuleSort, RadiiAndPartsDecideTheFragments) {
  // Four atoms are never enough for a second fragment, so atoms not reached from C1 stay at 0.
  // With parts 1, 1, 2, 2 the chain breaks between C2 and C3; with 1, 0, 2, 0 each bond has a part
  // 0 atom at one end, so the chain holds.
  const struct {
    float radius;
    std::vector<int32_t> parts;  // of the 4 atoms
    std::vector<int32_t> fragments;
  } cases[] = {
      {0.5f, {0, 0, 0, 0}, {1, 0, 0, 0}},
      {0.6f, {0, 0, 0, 0}, {1, 1, 1, 1}},
      {0.6f, {1, 1, 2, 2}, {1, 1, 0, 0}},
      {0.6f, {1, 0, 2, 0}, {1, 1, 1, 1}},
      {0.6f, {-1, -1, -1, 0}, {1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    loadtable(chain("C", 4, 0, 0));
    // Both vectors are indexed by atom number from 1, so entry 0 is a filler: five radii for four
    // atoms, and a leading 0 before the parts.
    BondRule rule{std::vector<float>(5, c.radius), {0}};
    rule.part.insert(rule.part.end(), c.parts.begin(), c.parts.end());
    ScriptedConsole console("\n");
    sortfrag(0, 0, SortQuestions{}, rule);
    EXPECT_EQ(tablefragments(), c.fragments) << "radius " << c.radius << " part " << c.parts[1];
  }
}

TEST(BondRuleSort, TooFewRadiiAreRefusedBeforeAnythingMoves) {
  const std::vector<TestAtom> input = chain("C", 3, 0, 0);
  loadtable(input);
  ScriptedConsole console("");
  // Three atoms need entries 0 to 3, four in all, but only three are given. The exception must
  // come before any output or move, which the unchanged names and empty console text check.
  const BondRule rule{{0.0f, 1.0f, 1.0f}, {0, 0, 0}};
  EXPECT_THROW(sortfrag(0, 0, SortQuestions{}, rule), std::invalid_argument);
  EXPECT_EQ(tablenames(), (Names{"C1", "C2", "C3"}));
  EXPECT_EQ(console.written(), "");
}

}  // namespace
