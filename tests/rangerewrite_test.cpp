// Ranges written again against a new order: kept where they still name the same atoms, else
// the shortest list over the new order for sets, the names in their order for the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keep/atomlookup.hpp"
#include "keep/keepreader.hpp"
#include "keep/rangerewrite.hpp"
#include "keep/ranges.hpp"

namespace {

// SFAC numbers the elements from 1 in the order given, so 1 is carbon and 2 hydrogen in the atom
// lines below. A further SFAC line carries the count on.
const std::string kHead = "TITL t\nCELL 0.7 10 10 10 90 90 90\nSFAC C H\n";

// All atoms share one position, since these tests turn on names, residues and order alone.
std::string atom(const std::string& name, int sfac = 1) { return name + " " + std::to_string(sfac) + " 0.1 0.1 0.1 11 0.05\n"; }

// The records written again, each as its lines joined by "/", for the atoms written in the
// order `written` names them (by name, residue 0 unless given as NAME_n).
std::string rewritten(const std::string& text, const std::vector<std::string>& written) {
  // `order` holds, for each place in the new order, the index that the lookup finds for the name.
  // What comes back has an entry for a rewritten record only, so an empty string means that each
  // range kept its text.
  const KeepFile file = readkeep(text);
  const AtomLookup lookup(file);
  std::vector<int32_t> order;
  for (const std::string& name : written) order.push_back(lookup.find(name, 0));
  std::string out;
  for (const auto& [line, lines] : rewriteranges(file, rangeuses(file, lookup), order)) {
    for (size_t i = 0; i < lines.size(); ++i) out += (i > 0 ? "/" : "") + lines[i];
    out += "\n";
  }
  return out;
}

const std::string kFive = atom("C1") + atom("C2") + atom("C3") + atom("C4") + atom("C5");
const std::vector<std::string> kMixed{"C4", "C3", "C1", "C2", "C5"};

struct RewriteCase {
  const char* what;
  std::string instruction;
  std::vector<std::string> written;
  std::string expected;
};

class Rewrites : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(Rewrites, NameTheSameAtomsInTheNewOrder) {
  const RewriteCase& c = GetParam();
  EXPECT_EQ(rewritten(kHead + c.instruction + "\n" + kFive + "HKLF 4\n", c.written), c.expected) << c.what;
}

// DELU, RIGU and SIMU take their atoms as a set, so a rewritten range may follow the new order:
// for C4 C5 C1 C2 C3, the set C1 to C4 becomes C4 and the run C1 > C3, leaving out C5 between
// them. SADI and DFIX read their atoms in pairs, so another order would restrain other distances;
// their names therefore keep the order in which the old range listed them.
INSTANTIATE_TEST_SUITE_P(
    Keep, Rewrites,
    ::testing::Values(
        RewriteCase{"a range still standing from A to B keeps its text", "RIGU C2 > C3", {"C1", "C2", "C3", "C4", "C5"}, ""},
        RewriteCase{"a set keeps its text while its atoms stand together between A and B", "DELU C1 > C4",
                    {"C1", "C3", "C2", "C4", "C5"}, ""},
        RewriteCase{"a set whose last atom no longer ends it is written again, as names where they do not read in sequence",
                    "DELU C1 > C3", {"C1", "C3", "C2", "C4", "C5"}, "DELU C1 C3 C2\n"},
        RewriteCase{"a set becomes the shortest list over the new order", "DELU C1 > C4", {"C4", "C5", "C1", "C2", "C3"},
                    "DELU C4 C1 > C3\n"},
        RewriteCase{"a run whose names do not read in sequence is named one by one", "DELU C1 > C4", kMixed,
                    "DELU C4 C3 C1 C2\n"},
        RewriteCase{"atoms apart are named one by one", "SIMU 0.01 C1 > C3", {"C1", "C4", "C2", "C5", "C3"},
                    "SIMU 0.01 C1 C2 C3\n"},
        RewriteCase{"where the order counts, the names follow the input order", "SADI C1 > C3 C4 C5", kMixed,
                    "SADI C1 C2 C3 C4 C5\n"},
        RewriteCase{"B < A lists the atoms backwards", "DFIX 1.5 C3 < C1", kMixed, "DFIX 1.5 C3 C2 C1\n"},
        RewriteCase{"a comment stays at the end", "RIGU C1 > C4 ! the ring", kMixed, "RIGU C4 C3 C1 C2 ! the ring\n"},
        RewriteCase{"only the ranges change; names, numbers and the keyword's case stay", "flat 0.1 C5 C1 > C2",
                    {"C2", "C3", "C1", "C4", "C5"}, "flat 0.1 C5 C2 C1\n"}));

// The range a reader would misread: F1B > F4B over F1B F2B F3B F5B F6B F4B.
TEST(RangeRewrite, ARangeIsWrittenOnlyWhereItsNamesReadInSequence) {
  // The second SFAC line makes fluorine number 3, behind C and H from the head.
  const std::string text = kHead + "SFAC F\nRIGU C18 C21 F1B > F6B\n" + atom("C18") + atom("C21") + atom("F1B", 3) +
                           atom("F2B", 3) + atom("F3B", 3) + atom("F4B", 3) + atom("F5B", 3) + atom("F6B", 3) + "HKLF 4\n";
  const std::vector<std::string> written{"C18", "F1B", "F2B", "F3B", "F5B", "F6B", "F4B", "C21"};
  // F1B > F6B would now end before F4B and lose it, so the six atoms are named singly, in their
  // new order. C18 and C21 were given as names and stay where they are, although C21 is now
  // written last.
  EXPECT_EQ(rewritten(text, written), "RIGU C18 C21 F1B F2B F3B F5B F6B F4B\n");
  const std::vector<std::string> insequence{"C18", "F1B", "F2B", "F3B", "F4B", "F5B", "F6B", "C21"};
  EXPECT_EQ(rewritten(text, insequence), "") << "the range still holds its atoms from F1B to F6B";
  const std::vector<std::string> apart{"F1B", "F2B", "F3B", "F4B", "C18", "F5B", "F6B", "C21"};
  // C18 parts the atoms into two runs. The four up to F4B read in sequence and become a range,
  // while the run of two is written as its two names.
  EXPECT_EQ(rewritten(text, apart), "RIGU C18 C21 F1B > F4B F5B F6B\n") << "runs in sequence stay ranges";
}

TEST(RangeRewrite, SameListsOnlyAtomsOtherThanHydrogen) {
  const std::string text = kHead + "SAME C1 > C3\n" + atom("C9") + atom("C8") + atom("C7") + atom("C1") +
                           atom("H1", 2) + atom("C2") + atom("C3") + "HKLF 4\n";
  // In the input H1 stands between C1 and C3, yet it does not appear in the list. SAME matches
  // atoms one by one, so the names keep the input order although the new order is reversed.
  EXPECT_EQ(rewritten(text, {"C9", "C8", "C7", "C3", "C2", "H1", "C1"}), "SAME C1 C2 C3\n");
}

TEST(RangeRewrite, ANameGetsTheResidueItStandsInWhereTheInstructionWorksInAnother) {
  const std::string text = kHead + "DELU C1_2 > C3_2\n" + atom("C9") + "RESI 2 TOL\n" + atom("C1") + atom("C2") +
                           atom("C3") + "RESI 0\n" + atom("C4") + "HKLF 4\n";
  // The instruction stands outside residue 2, so each name needs its _2 to find its atom. C4,
  // which is not in the range, now stands between C3_2 and C1_2 and splits the set.
  EXPECT_EQ(rewritten(text, {"C9", "C3_2", "C4", "C1_2", "C2_2"}), "DELU C3_2 C1_2 C2_2\n");
}

TEST(RangeRewrite, AClassRangeResolvedAlikeIsWrittenOnceWithItsNames) {
  // The instruction applies to both residues of the class. Each is reordered in the same way, to
  // C3 C1 C2, so one list of bare names serves both.
  const std::string text = kHead + "RIGU_TOL C1 > C3\nRESI 1 TOL\n" + atom("C1") + atom("C2") + atom("C3") +
                           "RESI 2 TOL\n" + atom("C1") + atom("C2") + atom("C3") + "HKLF 4\n";
  EXPECT_EQ(rewritten(text, {"C3_1", "C1_1", "C2_1", "C3_2", "C1_2", "C2_2"}), "RIGU_TOL C3 C1 C2\n");
}

TEST(RangeRewrite, LongRecordsContinueOnLinesOfAtMost80Characters) {
  std::string atoms;
  std::vector<std::string> written;
  for (int i = 1; i <= 40; ++i) {
    atoms += atom("C" + std::to_string(i));
    written.push_back("C" + std::to_string(i % 2 == 0 ? i : 41 - i));  // every other one moved
  }
  const std::string out = rewritten(kHead + "SADI C1 > C40\n" + atoms + "HKLF 4\n", written);
  // SADI keeps the input order, so the expected names run from C1 to C40 whatever the new order
  // is.
  std::string expected = "SADI";
  for (int i = 1; i <= 40; ++i) expected += " C" + std::to_string(i);
  std::string joined;
  size_t at = 0;
  // The helper joins a record's lines with "/". Each line but the last must end in " =", the sign
  // that the record continues, and those two characters are taken off before joining.
  for (size_t slash; (slash = out.find('/', at)) != std::string::npos; at = slash + 1) {
    const std::string line = out.substr(at, slash - at);
    EXPECT_LE(line.size(), 80u);
    ASSERT_EQ(line.substr(line.size() - 2), " =");
    joined += line.substr(0, line.size() - 2);
  }
  // The last line has no continuation sign; the one character dropped here is the line break that
  // the helper adds behind each record.
  joined += out.substr(at, out.size() - at - 1);
  std::string squeezed;
  // Runs of blanks shrink to one, so the indent of a continuation line does not count as a
  // difference from the expected text.
  for (size_t i = 0; i < joined.size(); ++i) {
    if (joined[i] == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
    squeezed += joined[i];
  }
  EXPECT_EQ(squeezed, expected);
  EXPECT_NE(out.find("/    C"), std::string::npos) << "continuation lines start with blanks";
}

}  // namespace
