// The naming rules on small atom lists in written order: numbers per element and scope,
// disorder letters by alternative with counterparts sharing numbers, hydrogens after their
// parents with letters running on across a shared number, class residues named alike, and
// the names that cannot be made.
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "names/naming.hpp"
#include "names/spelling.hpp"

namespace {

// The texts are views: literals, or names kept by the test.
NamingAtom heavy(std::string_view element, std::string_view name, int32_t residue = 0, std::string_view cls = "") {
  // Site, part, position, parent and the hydrogen flag keep NamingAtom's own defaults; the two
  // helpers below start from this atom and set only what differs.
  NamingAtom atom;
  atom.element = element;
  atom.name = name;
  atom.residue = residue;
  atom.residueclass = cls;
  return atom;
}

// An atom of a disordered site in residue 0. The distance along x is what tells counterparts: C5'
// at 0.1 pairs with C5 at 0.0 and not with C6 at 1.5, so they become C2B and C2A.
NamingAtom alternative(std::string_view element, std::string_view name, int32_t part, int32_t site, float x) {
  NamingAtom atom = heavy(element, name);
  atom.part = part;
  atom.site = site;
  atom.position = {x, 0.0f, 0.0f};
  return atom;
}

// The parent is an index into the same list, counted from 0, or -1 for none; inserting an atom
// into a case shifts the parents of the hydrogens after it.
NamingAtom hydrogen(std::string_view name, int32_t parent, int32_t residue = 0, std::string_view cls = "") {
  NamingAtom atom = heavy("H", name, residue, cls);
  atom.hydrogen = true;
  atom.parent = parent;
  return atom;
}

// Notes left out mean that none are expected, so a case also fails on a note it does not list.
struct Case {
  const char* what;
  std::vector<NamingAtom> atoms;
  std::vector<std::string> names;
  std::vector<std::string> notes = {};
};

class NamingRules : public testing::TestWithParam<Case> {};

TEST_P(NamingRules, NamesTheAtomsAsExpected) {
  const Naming naming = nameatoms(GetParam().atoms);
  EXPECT_EQ(naming.names, GetParam().names);
  EXPECT_EQ(naming.notes, GetParam().notes);
}

// In the second case C1 and N1 share the number 1, so three hydrogens run H1A, H1B, H1C over both
// parents, while the only one on C2 is plain H2. In the MET case residue 2 repeats C1 and C2, and
// its two extra atoms go on from there as O1 and C3.
const Case kCases[] = {
    {"numbers per element along the order",
     {heavy("C", "C34"), heavy("O", "O8"), heavy("C", "C24"), heavy("N", "N2"), heavy("CL", "CL9"), heavy("C", "C2")},
     {"C1", "O1", "C2", "N1", "CL1", "C3"}},
    {"hydrogens on one number take letters on across parents, a lone one none",
     {heavy("C", "C9"), hydrogen("H9A", 0), hydrogen("H9B", 0), heavy("N", "N4"), hydrogen("H4", 3), heavy("C", "C3"),
      hydrogen("H3", 5)},
     {"C1", "H1A", "H1B", "N1", "H1C", "C2", "H2"}},
    {"alternatives share numbers and take letters; their hydrogens run on",
     {heavy("C", "C1"), alternative("C", "C5", 1, 0, 0.0f), hydrogen("H5A", 1), hydrogen("H5B", 1),
      alternative("C", "C6", 1, 0, 1.5f), alternative("C", "C6'", 2, 0, 1.6f), alternative("C", "C5'", 2, 0, 0.1f),
      hydrogen("H5C", 6), hydrogen("H5D", 6)},
     {"C1", "C2A", "H2A", "H2B", "C3A", "C3B", "C2B", "H2C", "H2D"}},
    {"an alternative without a counterpart takes the next number",
     {alternative("C", "C1", 1, 0, 0.0f), alternative("C", "C2", 2, 0, 0.1f), alternative("C", "C3", 2, 0, 0.2f),
      heavy("C", "C4")},
     {"C1A", "C1B", "C2B", "C3"}},
    {"a part with no alternative gets no letter",
     {heavy("N", "N1"), alternative("O", "O1", -1, 0, 0.0f), alternative("O", "O2", -1, 0, 1.0f)},
     {"N1", "O1", "O2"}},
    {"residues of a class named from 1 alike, residue 0 apart",
     {heavy("C", "C10"), heavy("O", "O1", 1, "ACE"), heavy("C", "C1", 1, "ACE"), hydrogen("H1", 2, 1, "ACE"),
      heavy("O", "O1", 2, "ACE"), heavy("C", "C1", 2, "ACE"), hydrogen("H1", 5, 2, "ACE"), heavy("C", "C11")},
     {"C1", "O1", "C1", "H1", "O1", "C1", "H1", "C2"}},
    {"a residue with an atom the class's lowest lacks numbers it after the class",
     {heavy("C", "C1", 1, "MET"), heavy("C", "C2", 1, "MET"), heavy("C", "C1", 2, "MET"), heavy("C", "C2", 2, "MET"),
      heavy("O", "O9", 2, "MET"), heavy("C", "C7", 2, "MET")},
     {"C1", "C2", "C1", "C2", "O1", "C3"},
     {"residue 2 is not named wholly like residue 1 of its class: 2 atoms not in residue 1 numbered after the class's names"}},
    {"a residue whose names are its own counts with residue 0",
     {heavy("C", "C1"), heavy("C", "C7", 3), heavy("C", "C2")},
     {"C1", "C2", "C3"}},
    {"hydrogens without a parent take numbers after the highest",
     {heavy("O", "O1"), hydrogen("H1", 0), heavy("C", "C1"), heavy("C", "C2"), hydrogen("H2", 3), hydrogen("H99", -1)},
     {"O1", "H1", "C1", "C2", "H2", "H3"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, NamingRules, testing::ValuesIn(kCases), [](const auto& param) {
  std::string name = param.param.what;
  // GoogleTest takes only letters, digits and underscores in a test's name, so spaces and commas
  // become underscores. Descriptions must still differ after that, as names may not repeat. The
  // cast is needed because isalnum is undefined for a negative char.
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

std::vector<NamingAtom> carbons(int32_t count, int32_t hydrogensoneach) {
  // A deque leaves its strings in place as it grows; a vector would move them and leave earlier
  // views dangling. It is static so that the names outlive the call, and it keeps growing from one
  // call to the next.
  static std::deque<std::string> names;  // the atoms' views point here
  std::vector<NamingAtom> atoms;
  for (int32_t i = 0; i < count; ++i) {
    names.push_back("C" + std::to_string(i));
    atoms.push_back(heavy("C", names.back()));
    // Taken right after the carbon is added, before its hydrogens: with one hydrogen on each, the
    // carbons stand at 0, 2, 4 and so on.
    const auto parent = static_cast<int32_t>(atoms.size()) - 1;
    for (int32_t h = 0; h < hydrogensoneach; ++h) atoms.push_back(hydrogen("H", parent));
  }
  return atoms;
}

// Gives the message of the refusal, or an empty text when the atoms were named, so a missing
// refusal shows up as a failed comparison.
std::string refusal(const std::vector<NamingAtom>& atoms) {
  try {
    nameatoms(atoms);
  } catch (const NamingRefused& refused) {
    return refused.what;
  }
  return "";
}

// Each limit is tried on both sides, the last list that fits and the first that does not. C999
// fills the 4 characters and C1000 would need 5.
TEST(NamingRefusals, SayWhichCountOverflowed) {
  EXPECT_EQ(nameatoms(carbons(999, 0)).names.back(), "C999");
  EXPECT_EQ(refusal(carbons(1000, 0)),
            "more than 999 C atoms in residue 0: their names would pass 4 characters (C999 would be C1000); "
            "residues (RESI) number from 1 each");
  // One hydrogen on each carbon needs no letter, so number 100 still fits as H100. With two the
  // letter makes H100A, and the limit drops to 99.
  EXPECT_EQ(nameatoms(carbons(100, 1)).names.back(), "H100");
  EXPECT_EQ(refusal(carbons(100, 2)),
            "more than 99 C atoms with hydrogens in residue 0: their hydrogen names would pass 4 characters "
            "(H would be H100A); residues (RESI) number from 1 each");
  EXPECT_EQ(refusal(carbons(1, 27)), "more than 26 hydrogens on atoms numbered 1 in residue 0: the letters A to Z do not reach");
}

// The result is keyed by the element in capitals, whatever the spelling it holds. Two of the three
// chlorine names write CL, which outvotes Cl; X1 says nothing about bromine, so BR maps to the
// scattering factor's Br.
TEST(ElementSpellings, FollowMostNamesElseTheScatteringFactor) {
  const std::vector<SpelledAtom> atoms{{"Cl", "CL1"}, {"Cl", "Cl2"}, {"Cl", "CL3"}, {"C", "c1"}, {"C", "C2"},
                                       {"C", "C3"},   {"Ca", "CA1"}, {"N", "NA"},   {"N", "Nx"},  {"Br", "X1"}};
  const auto spelt = elementspellings(atoms);
  EXPECT_EQ(spelt.at("CL"), "CL");
  EXPECT_EQ(spelt.at("C"), "C");
  EXPECT_EQ(spelt.at("CA"), "CA");
  EXPECT_EQ(spelt.at("N"), "N");  // no name spells it: as the scattering factor does
  EXPECT_EQ(spelt.at("BR"), "Br");
}

}  // namespace
