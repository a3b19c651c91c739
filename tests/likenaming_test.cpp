// Names taken from a reference on small atom lists in written order: given names kept, the rest
// numbered after the reference's highest numbers, hydrogens after their parents' new names
// around the names given to hydrogens, and the names refused.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "names/likenaming.hpp"

namespace {

// One row of a case's table. The cases fill it by position, so the order of the fields matters:
// {"C", "C21", {}, -1, 0, 0, 1} is a carbon with no given name, no parent, residue 0, site 0 and
// part 1.
struct Atom {
  std::string_view element;
  std::string_view name;
  std::string_view given = {};  // the reference's name, empty for none
  int32_t parent = -1;          // a hydrogen's parent
  int32_t residue = 0;
  int32_t site = -1, part = 0;
};

struct Listed {
  std::vector<NamingAtom> atoms;
  std::vector<std::string_view> given;
};

// Turns the rows into what namelike takes: the atoms and, index for index, their given names. The
// texts stay views into the rows, here string literals.
Listed listed(const std::vector<Atom>& atoms) {
  Listed list;
  for (const Atom& atom : atoms) {
    NamingAtom made;
    made.element = atom.element;
    made.hydrogen = atom.element == "H";
    made.name = atom.name;
    made.residue = atom.residue;
    made.site = atom.site;
    made.part = atom.part;
    // Each atom stands at its own index along x, so no two share a place and a case need not state
    // positions.
    made.position = {static_cast<float>(list.atoms.size()), 0.0f, 0.0f};
    made.parent = atom.parent;
    list.atoms.push_back(made);
    list.given.push_back(atom.given);
  }
  return list;
}

struct Case {
  const char* what;
  std::vector<Atom> atoms;
  std::map<std::string, int32_t, std::less<>> highest;
  std::vector<std::string> names;
};

class LikeNamingRules : public testing::TestWithParam<Case> {};

TEST_P(LikeNamingRules, NamesTheAtomsAsExpected) {
  const Listed list = listed(GetParam().atoms);
  EXPECT_EQ(namelike(list.atoms, LikeNames{list.given, GetParam().highest}).names, GetParam().names) << GetParam().what;
}

// Carbon's highest number 12 makes the next one C13, while oxygen has no entry and starts at O1.
// In the third case C2 and N2 share the number 2, so their hydrogens share one run of letters: H2A
// is given, which leaves H2B for the other hydrogen on C2 and H2C for the one on N2.
const Case kCases[] = {
    {"given names kept, the others numbered after the reference's highest of their element",
     {{"C", "C40", "C7"}, {"C", "C41"}, {"O", "O3"}, {"N", "N1", "N2"}},
     {{"C", 12}, {"N", 2}},
     {"C7", "C13", "O1", "N2"}},
    {"alternatives of a site left unmatched take one number and a letter each",
     {{"C", "C9", "C1"}, {"C", "C21", {}, -1, 0, 0, 1}, {"C", "C22", {}, -1, 0, 0, 2}},
     {{"C", 3}},
     {"C1", "C4A", "C4B"}},
    {"hydrogens named after their parents skip the letters given hydrogens carry",
     {{"C", "C5", "C2"}, {"H", "H5A", "H2A", 0}, {"H", "H5B", {}, 0}, {"N", "N1", "N2"}, {"H", "H1", {}, 3}},
     {},
     {"C2", "H2A", "H2B", "N2", "H2C"}},
    {"a lone hydrogen whose plain name is given to another takes a letter",
     {{"O", "O4", "O1"}, {"H", "H4", "H1", 0}, {"C", "C8", "C1"}, {"H", "H8", {}, 2}},
     {},
     {"O1", "H1", "C1", "H1A"}},
    {"a hydrogen without a parent numbered after the hydrogens' highest number",
     {{"C", "C3", "C4"}, {"H", "H3", {}, 0}, {"H", "H99"}},
     {},
     {"C4", "H4", "H5"}},
    {"one name in two residues",
     {{"O", "O8", "O1", -1, 1}, {"O", "O9", "O1", -1, 2}},
     {},
     {"O1", "O1"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LikeNamingRules, testing::ValuesIn(kCases));

// A list that namelike must refuse, with the index of the atom to blame and the whole message. For
// a name given twice that is the later atom: 2 for O9, not 0 for O8.
struct Refusal {
  const char* what;
  std::vector<Atom> atoms;
  std::map<std::string, int32_t, std::less<>> highest;
  int32_t atom = 0;
  std::string message;
};

TEST(LikeNamingRefusals, NameTheAtomAndWhy) {
  const std::vector<Refusal> refusals{
      {"two atoms of one residue given one name",
       {{"O", "O8", "O1"}, {"C", "C1", "C1"}, {"O", "O9", "O1"}},
       {},
       2,
       "O8 and O9 would both be named O1 in residue 0"},
      {"a number after the reference's that passes 4 characters",
       {{"C", "C5"}},
       {{"C", 9999}},
       0,
       "C5 would be C10000, which passes 4 characters"},
  };
  for (const Refusal& refusal : refusals) {
    const Listed list = listed(refusal.atoms);
    try {
      namelike(list.atoms, LikeNames{list.given, refusal.highest});
      // Reached only when namelike returned without throwing. It does not end the test, so the
      // remaining refusals are still tried.
      ADD_FAILURE() << refusal.what << ": not refused";
    } catch (const NamingRefused& refused) {
      EXPECT_EQ(refused.atom, refusal.atom) << refusal.what;
      EXPECT_EQ(refused.what, refusal.message) << refusal.what;
    }
  }
}

// The digits may follow one letter or two, and whatever comes after them, a letter or a prime,
// does not count. A name without digits gives 0, so numbering after it starts at 1.
TEST(LikeNamingNumbers, TheNumberOfANameFollowsItsLetters) {
  EXPECT_EQ(namenumber("C12A"), 12);
  EXPECT_EQ(namenumber("Cl3"), 3);
  EXPECT_EQ(namenumber("H"), 0);
  EXPECT_EQ(namenumber("O1'"), 1);
}

}  // namespace
