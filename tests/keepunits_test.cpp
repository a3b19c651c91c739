// Keep mode's units: which lines move together, for each rule, and the lines refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keep/keepreader.hpp"
#include "keep/keepwriter.hpp"
#include "keep/units.hpp"
#include "model/inputerror.hpp"

namespace {

// Tests how findunits cuts an atom list into units and which lines it refuses, on short files put
// together from this head, a few atoms and a tail. For the grouping rules, describe turns the
// split into one line of text that is compared with the line each case expects. The refusals
// compare the line number and the full message of the InputError. The remaining tests cover the
// edges of the atom list: its tail, a list with no atoms and an atom line that breaks off.
const std::string kHead = "TITL t\nCELL 0.71 10 10 10 90 90 90\nSFAC C H O\nUNIT 1 1 1\n";
const std::string kTail = "HKLF 4\nEND\n";

// The non-Q atoms of each unit, units split by " | "; then the Q-peaks kept at the end.
std::string describe(const std::string& text) {
  const KeepFile file = readkeep(text);
  const UnitSplit split = findunits(file);
  std::string out;
  for (size_t u = 0; u < split.units.size(); ++u) {
    if (u > 0) out += " |";
    if (split.units[u].pinned) out += " pinned:";
    // Walking the file's atoms for each unit prints its members in input order, including a Q-peak
    // that belongs to the unit, as in "C1 Q1 H1".
    for (size_t a = 0; a < file.atoms.size(); ++a) {
      if (split.unitofatom[a] == static_cast<int32_t>(u)) out += " " + file.atoms[a].name;
    }
  }
  std::string kept;
  for (size_t a = 0; a < file.atoms.size(); ++a) {
    // A negative unit number marks an atom that belongs to no unit. A Q-peak between atoms does
    // not end up here: with C1 Q1 C2 Q2, Q1 goes with C2 and only Q2 is kept.
    if (split.unitofatom[a] < 0) kept += " " + file.atoms[a].name;
  }
  // Each name and separator brings its own leading space, so the first one is cut off. This needs
  // at least one unit, since substr(1) throws on an empty string.
  return out.substr(1) + (kept.empty() ? "" : " / kept:" + kept);
}

// All atoms share the same coordinates, so no case can depend on where atoms lie. tail holds the
// occupancy and U, and for a Q-peak one value more; a hydrogen tied to the atom before it gets a U
// such as -1.2 there.
std::string atom(const std::string& name, int sfac, const std::string& tail = "11.0 0.05") {
  return name + " " + std::to_string(sfac) + " 0.1 0.2 0.3 " + tail + "\n";
}
// Six U values make the atom anisotropic. They run over two lines, so the case that uses them also
// checks that a continued line stays part of its atom.
const std::string kAniso = "11.0 0.02 0.02 =\n 0.02 0.0 0.0 0.0";

struct UnitCase {
  // Printed when the case fails, since the compared strings do not say which rule was meant.
  const char* rule;
  std::string atoms;
  // Instructions placed between kHead and the first atom. Their order matters: a SAME followed by
  // FVAR belongs to the head and pins the first atoms, while a SAME that comes after FVAR, right
  // before the first atom, belongs to the atom list and pins nothing.
  std::string head;
  // The split as describe prints it, with " | " between units.
  const char* units;
};

class UnitRules : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitRules, GroupLinesAsTheRefinementReadsThem) {
  const UnitCase& c = GetParam();
  EXPECT_EQ(describe(kHead + c.head + c.atoms + kTail), c.units) << c.rule;
}

// Some counts need tracing. Of the stacked SAME lines the one with three names wins, so C4, C5 and
// C6 are held and H4 goes along uncounted. ANIS 2 passes over H1 and the anisotropic C2 and so
// ends at C3. DELU_TOL C1 > C2 stands for C1 C2 in residue 1 but C1 C9 C2 in residue 2, so both
// stretches are held. SAME_TOL C5 > C7 finds nothing in residue 1 and three atoms in residue 2,
// which pins C1 to C3.
INSTANTIATE_TEST_SUITE_P(
    Keep, UnitRules,
    ::testing::Values(
        UnitCase{"riding hydrogens stay behind their pivot",
                 atom("C1", 1) + "AFIX 137\n" + atom("H1A", 2, "11 -1.5") + atom("H1B", 2, "11 -1.5") +
                     "AFIX 0\n" + atom("C2", 1),
                 "", "C1 H1A H1B | C2"},
        UnitCase{"a rigid group with riding hydrogens inside stays whole and rides on no atom",
                 atom("O1", 3) + "AFIX 66\n" + atom("C1", 1) + "AFIX 43\n" + atom("H1", 2, "11 -1.2") +
                     "AFIX 65\n" + atom("C2", 1) + "AFIX 43\n" + atom("H2", 2, "11 -1.2") + "AFIX 0\n" +
                     atom("O2", 3),
                 "", "O1 | C1 H1 C2 H2 | O2"},
        UnitCase{"AFIX m9 is a rigid group too; one opened without AFIX 0 ends the group before",
                 atom("C1", 1) + "AFIX 137\n" + atom("H1A", 2, "11 -1.5") + "AFIX 109\n" + atom("C2", 1) +
                     atom("C3", 1) + "AFIX 0\n" + atom("O2", 3),
                 "", "C1 H1A | C2 C3 | O2"},
        UnitCase{"a stretch with no atom before it is a unit of its own",
                 "AFIX 66\n" + atom("C1", 1) + atom("C2", 1) + "AFIX 0\n" + atom("O2", 3), "", "C1 C2 | O2"},
        UnitCase{"a negative U ties a hydrogen to the atom before it, past Q-peaks",
                 atom("C1", 1) + atom("Q1", 1, "11 0.05 1.2") + atom("H1", 2, "11 -1.2") + atom("C2", 1), "",
                 "C1 Q1 H1 | C2"},
        UnitCase{"a U of -0.4 is a plain value", atom("C1", 1) + atom("H1", 2, "11 -0.4") + atom("C2", 1), "",
                 "C1 | H1 | C2"},
        UnitCase{"stacked SAME lines hold the longest list of non-hydrogen atoms",
                 atom("C0", 1) + "SAME O1 O2\nSAME C1 C2 C3\n" + atom("C4", 1) + atom("H4", 2) + atom("C5", 1) +
                     atom("C6", 1) + atom("C7", 1),
                 "", "C0 | C4 H4 C5 C6 | C7"},
        UnitCase{"a SAME range counts the non-hydrogen atoms from A to B",
                 atom("C1", 1) + atom("H1", 2) + atom("C2", 1) + "SAME C1 > C2\n" + atom("C3", 1) +
                     atom("C4", 1) + atom("C5", 1),
                 "", "C1 | H1 | C2 | C3 C4 | C5"},
        UnitCase{"a range holds nothing together: it is written again instead",
                 atom("C1", 1) + atom("C2", 1) + atom("C3", 1) + atom("C4", 1), "RIGU C2 > C3\n",
                 "C1 | C2 | C3 | C4"},
        UnitCase{"a class range that resolves to the same names everywhere holds nothing",
                 "RESI 1 TOL\n" + atom("C1", 1) + atom("C2", 1) + atom("C3", 1) + "RESI 2 TOL\n" + atom("C1", 1) +
                     atom("C2", 1) + atom("C3", 1) + "RESI 3 BEN\n" + atom("C1", 1) + atom("C2", 1),
                 "SIMU_TOL C1 > C2\n", "C1 | C2 | C3 | C1 | C2 | C3 | C1 | C2"},
        UnitCase{"a class range that resolves to other names in another residue holds them in each",
                 "RESI 1 TOL\n" + atom("C1", 1) + atom("C2", 1) + atom("C3", 1) + "RESI 2 TOL\n" + atom("C1", 1) +
                     atom("C9", 1) + atom("C2", 1),
                 "DELU_TOL C1 > C2\n", "C1 C2 | C3 | C1 C9 C2"},
        UnitCase{"ANIS n holds up to the n-th isotropic non-hydrogen atom",
                 atom("C0", 1) + "ANIS 2\n" + atom("C1", 1) + atom("H1", 2) + atom("C2", 1, kAniso) + atom("C3", 1) +
                     atom("C4", 1),
                 "", "C0 | C1 H1 C2 C3 | C4"},
        UnitCase{"ANIS n in the head governs the first atoms",
                 atom("C1", 1) + atom("C2", 1) + atom("C3", 1), "ANIS 1\nFVAR 1.0\n", "pinned: C1 | C2 | C3"},
        UnitCase{"HFIX holds the atoms it names", atom("C1", 1) + "HFIX 43 C3\n" + atom("C2", 1) + atom("C3", 1),
                 "", "C1 | C2 C3"},
        UnitCase{"SAME in the head governs the first atoms, written first",
                 atom("C1", 1) + atom("C2", 1) + atom("C3", 1), "SAME C5 C6\nFVAR 1.0\n", "pinned: C1 C2 | C3"},
        UnitCase{"a head SAME of a class counts its range in the first residue of the class that holds it",
                 atom("C1", 1) + atom("C2", 1) + atom("C3", 1) + atom("C4", 1) + "RESI 1 TOL\n" + atom("C9", 1) +
                     "RESI 2 TOL\n" + atom("C5", 1) + atom("C6", 1) + atom("C7", 1),
                 "SAME_TOL C5 > C7\nFVAR 1.0\n", "pinned: C1 C2 C3 | C4 | C9 | C5 | C6 | C7"},
        UnitCase{"SAME right before the first atom opens the atom list, as it would stand among the atoms",
                 atom("C1", 1) + atom("C2", 1) + atom("C3", 1), "FVAR 1.0\nSAME C5 C6\n", "C1 C2 | C3"},
        UnitCase{"FRAG lines are not atoms",
                 atom("C1", 1) + "FRAG 17 1 1 1 90 90 90\nC9 1 0.1 0.2 0.3\nFEND\n" + atom("C2", 1), "",
                 "C1 | C2"},
        UnitCase{"Q-peaks behind the last atom are kept at the end, those after HKLF are not read",
                 atom("C1", 1) + atom("Q1", 1, "11 0.05 1.2") + atom("C2", 1) + atom("Q2", 1, "11 0.05 1.1"), "",
                 "C1 | Q1 C2 / kept: Q2"}));

// HKLF closes the atom list, so the peak behind it must not be counted as a second atom.
TEST(KeepUnits, TheTailIsNotRead) {
  const std::string text = kHead + atom("C1", 1) + "HKLF 4\n" + atom("Q1", 1, "11 0.05 1.2") + "END\n";
  const KeepFile file = readkeep(text);
  EXPECT_EQ(file.atoms.size(), 1u);
}

struct Refusal {
  // Put between two atoms, so that it stands inside the atom list and not in the head. It has to
  // be a single line to keep the expected line number.
  std::string line;
  // The complete text of the error, compared character by character.
  const char* message;
};

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, LinesWhoseMeaningSortingWouldChange) {
  const std::string text = kHead + atom("C1", 1) + GetParam().line + "\n" + atom("C2", 1) + kTail;
  try {
    // Reading and splitting are both inside the try, so the refusal may come from either. FAIL
    // records a failure and returns rather than throwing, so the handler below cannot swallow it.
    findunits(readkeep(text));
    FAIL() << "accepted " << GetParam().line;
  } catch (const InputError& error) {
    EXPECT_EQ(error.line, 6);
    EXPECT_STREQ(error.what(), GetParam().message);
  }
}

// The first six depend on their place among the atoms, which sorting changes. The two ranges fail
// for another reason: LAST and CX are not atoms of this file, so one end of each range cannot be
// found. A range with both ends present is accepted, as the unit cases show.
INSTANTIATE_TEST_SUITE_P(
    Keep, Refused,
    ::testing::Values(Refusal{"SPEC 0.2", "SPEC among the atoms (line 6) would change its meaning after sorting"},
                      Refusal{"MOVE 1 1 1", "MOVE among the atoms (line 6) would change its meaning after sorting"},
                      Refusal{"DEFS 0.02", "DEFS among the atoms (line 6) would change its meaning after sorting"},
                      Refusal{"CONN 4", "CONN without atom names among the atoms (line 6) would change its meaning "
                                        "after sorting"},
                      Refusal{"ANIS", "ANIS without a count or names among the atoms (line 6) would change its "
                                      "meaning after sorting"},
                      Refusal{"+part.ins", "An include line among the atoms (line 6) would change its meaning after "
                                           "sorting"},
                      Refusal{"DELU C1 > LAST", "the range C1 > LAST (line 6) names no atom, so what it stands for "
                                                "is not known"},
                      Refusal{"SIMU C2 < CX", "the range C2 < CX (line 6) names no atom, so what it stands for is "
                                              "not known"}));

TEST(KeepUnits, AFileWithoutAtomsHasAnEmptyAtomListAtItsTailAndIsWrittenAsItWas) {
  const std::string text = kHead + kTail;
  const KeepFile file = readkeep(text);
  EXPECT_TRUE(file.atoms.empty());
  // liststart is an index counted from 0, unlike the line numbers in errors, so 4 is the fifth
  // line, right behind kHead.
  EXPECT_EQ(file.liststart, 4);  // HKLF
  // Equal ends make the list empty, with the whole rest of the file behind it.
  EXPECT_EQ(file.listend, file.liststart);
  const UnitSplit split = findunits(file);
  EXPECT_TRUE(split.units.empty());
  // With no units the empty order is complete, and head and tail alone must give back the input
  // unchanged.
  EXPECT_EQ(writekeep(file, split, {}), text);
  // The Q-peaks of a .res behind END are tail, also when there are no atoms before it.
  const std::string peaks = text + atom("Q1", 1, "11 0.05 1.2");
  EXPECT_TRUE(readkeep(peaks).atoms.empty());
}

TEST(KeepUnits, AnAtomWhoseContinuationIsMissing) {
  const std::string text = kHead + "C1 1 0.1 0.2 0.3 11 0.02 0.02 =\nHKLF 4\n";
  try {
    readkeep(text);
    FAIL();
  } catch (const InputError& error) {
    EXPECT_EQ(error.line, 5);
  }
}

}  // namespace
