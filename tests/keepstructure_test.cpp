// The sorted structure that keep mode describes for pictures: atoms, bonds, fragments in the
// order they are written, start atoms and the units that instructions hold in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "keep/keepreader.hpp"
#include "keep/keepsort.hpp"
#include "support/runprogram.hpp"

namespace fs = std::filesystem;

namespace {

// Checks the structure that keepsort returns beside its text, once on the example from the
// documentation and once on a small file written for labels, parts and held units. describe runs
// the sort and hands back the structure, with the sorted text on request, so a test can hold one
// against the other. Fragments, bonds and held units refer to atoms by index into structure.atoms,
// which stays in input order; the written order is found only in the index lists of the fragments.
const fs::path kExample = fs::path(FRAGSORT_TESTDATA).parent_path().parent_path() / "doc" / "example.res";

// A rigid ring behind its pivot O1, an atom in residue 2, one in PART 1, and a water apart.
constexpr const char* kHeld =
    "TITL held\n"
    "CELL 0.71073 10.0 10.0 10.0 90.0 90.0 90.0\n"
    "ZERR 1 0 0 0 0 0 0\n"
    "LATT -1\n"
    "SFAC C H O\n"
    "UNIT 7 1 3\n"
    "FVAR 1.0\n"
    "O1    3    0.78000    0.50000    0.50000    11.00000    0.05\n"
    "AFIX 66\n"
    "C1    1    0.63900    0.50000    0.50000    11.00000    0.05\n"
    "C2    1    0.56950    0.62040    0.50000    11.00000    0.05\n"
    "C3    1    0.43050    0.62040    0.50000    11.00000    0.05\n"
    "C4    1    0.36100    0.50000    0.50000    11.00000    0.05\n"
    "C5    1    0.43050    0.37960    0.50000    11.00000    0.05\n"
    "C6    1    0.56950    0.37960    0.50000    11.00000    0.05\n"
    "AFIX 0\n"
    "RESI 2 ETH\n"
    "C7    1    0.22000    0.50000    0.50000    11.00000    0.05\n"
    "RESI 0\n"
    "PART 1\n"
    "O2    3    0.85000    0.62000    0.50000    21.00000    0.05\n"
    "PART 0\n"
    "O3    3    0.10000    0.10000    0.10000    11.00000    0.05\n"
    "H1    2    0.19600    0.10000    0.10000    11.00000    0.05\n"
    "HKLF 4\n"
    "END\n";

// sorted may be null when only the structure is wanted. The text is copied out before the
// structure is moved from the local result.
SortedStructure describe(const std::string& text, std::string* sorted = nullptr) {
  KeepResult result = keepsort(text);
  if (sorted != nullptr) *sorted = result.text;
  return std::move(result.structure);
}

// Keeps the order of the indexes given, so the names of a fragment come out as they are written
// and not as the input lists them.
std::vector<std::string> namesof(const SortedStructure& structure, const std::vector<int32_t>& atoms) {
  std::vector<std::string> names;
  for (const int32_t atom : atoms) names.push_back(structure.atoms[static_cast<size_t>(atom)].name);
  return names;
}

// Plain Euclidean distance, which is a length only because the positions are Cartesian; fractional
// coordinates would need the cell first.
float distance(const StructureAtom& a, const StructureAtom& b) {
  float sum = 0;
  for (size_t k = 0; k < 3; ++k) sum += (a.position[k] - b.position[k]) * (a.position[k] - b.position[k]);
  return std::sqrt(sum);
}

TEST(KeepStructure, ExampleFragmentsFollowTheWrittenFile) {
  std::string sorted;
  const SortedStructure structure = describe(readfile(kExample), &sorted);
  ASSERT_EQ(structure.atoms.size(), 51u);
  EXPECT_EQ(structure.atoms.front().name, "CL1");  // input order
  EXPECT_EQ(structure.atoms.front().element, "Cl");
  ASSERT_EQ(structure.fragments.size(), 3u);
  std::vector<std::string> written;
  std::vector<size_t> sizes;
  for (const StructureFragment& fragment : structure.fragments) {
    const auto names = namesof(structure, fragment.atoms);
    // Joining the fragments one after another gives the order of the whole file, which is compared
    // below with the names read back from the sorted text.
    written.insert(written.end(), names.begin(), names.end());
    sizes.push_back(names.size());
    EXPECT_FALSE(fragment.polymer);
  }
  // The sizes add up to the 51 atoms asserted above, so no atom is left out of the fragments as
  // long as none is listed twice.
  EXPECT_EQ(sizes, (std::vector<size_t>{33, 13, 5}));
  std::vector<std::string> infile;
  // Q-peaks are passed over because the fragments are expected to list none; counting them here
  // would make the two lists differ.
  for (const KeepAtom& atom : readkeep(sorted).atoms) {
    if (!atom.qpeak) infile.push_back(atom.name);
  }
  EXPECT_EQ(written, infile);
  std::vector<std::string> starts;
  for (const StructureFragment& fragment : structure.fragments) {
    // start is an index into structure.atoms, not a position within the fragment.
    starts.push_back(structure.atoms[static_cast<size_t>(fragment.start)].name);
  }
  EXPECT_EQ(starts, (std::vector<std::string>{"C7", "N1", "CL1"}));
  EXPECT_TRUE(structure.held.empty());
}

TEST(KeepStructure, ExampleBondsAreTheMoleculesBonds) {
  // Connected atoms need one bond fewer than their number, plus one for each ring: 32 + 2, 12 + 1
  // and 4 make 51. That this equals the number of atoms is a coincidence.
  const SortedStructure structure = describe(readfile(kExample));
  // Amide 33 atoms and two rings, aminopyridine 13 and one ring, dichloromethane 5.
  ASSERT_EQ(structure.bonds.size(), 51u);
  std::map<std::string, int32_t> bondsof;
  for (const StructureBond& bond : structure.bonds) {
    // The lower index comes first, which rules out an atom bonded to itself and gives a bond just
    // one way to be written.
    ASSERT_LT(bond.a, bond.b);
    const StructureAtom& a = structure.atoms[static_cast<size_t>(bond.a)];
    const StructureAtom& b = structure.atoms[static_cast<size_t>(bond.b)];
    EXPECT_NEAR(bond.length, distance(a, b), 1e-5f);
    EXPECT_FALSE(a.hydrogen && b.hydrogen);
    // Counting both ends gives the number of neighbours of each atom, checked below for a few
    // whose chemistry is plain.
    ++bondsof[a.name];
    ++bondsof[b.name];
    if (a.element == "Cl" || b.element == "Cl") {
      EXPECT_NEAR(bond.length, 1.77f, 0.05f) << a.name << "-" << b.name;
    }
  }
  EXPECT_EQ(bondsof["C3"], 4);   // CH2Cl2
  EXPECT_EQ(bondsof["C11"], 4);  // the methyl group
  EXPECT_EQ(bondsof["H6A"], 1);
}

TEST(KeepStructure, LabelsPartsHydrogensAndHeldUnits) {
  const SortedStructure structure = describe(kHeld);
  std::map<std::string, StructureAtom> byname;
  // Looking atoms up by name works here because kHeld uses no name twice; otherwise the last atom
  // of that name would replace the others.
  for (const StructureAtom& atom : structure.atoms) byname[atom.name] = atom;
  EXPECT_EQ(byname["C7"].label, "C7_2");
  EXPECT_EQ(byname["C7"].residue, 2);
  EXPECT_EQ(byname["C1"].label, "C1");
  EXPECT_EQ(byname["O2"].part, 1);
  EXPECT_TRUE(byname["H1"].hydrogen);
  EXPECT_EQ(byname["H1"].element, "H");
  EXPECT_FALSE(byname["O3"].hydrogen);
  // The atoms differ only in x, by 0.78 - 0.639 = 0.141, which the cell edge of 10 turns into
  // 1.41.
  EXPECT_NEAR(distance(byname["O1"], byname["C1"]), 1.41f, 1e-3f);  // Cartesian, by the cell
  // Six bonds in the ring, then O1-C1, C4-C7, O1-O2 and O3-H1. The last one stands apart from the
  // rest, which gives the two fragments.
  EXPECT_EQ(structure.bonds.size(), 10u);
  ASSERT_EQ(structure.fragments.size(), 2u);
  for (const StructureFragment& fragment : structure.fragments) {
    EXPECT_NE(std::find(fragment.atoms.begin(), fragment.atoms.end(), fragment.start), fragment.atoms.end());
  }
  ASSERT_EQ(structure.held.size(), 1u);
  EXPECT_EQ(structure.held[0].what, "AFIX 66");
  EXPECT_EQ(structure.held[0].line, 9);
  // The rigid group rides on no atom: O1 before it is free.
  EXPECT_EQ(namesof(structure, structure.held[0].atoms), (std::vector<std::string>{"C1", "C2", "C3", "C4", "C5", "C6"}));
}

}  // namespace
