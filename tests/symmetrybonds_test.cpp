// Bonds, fragments and assembly through symmetry: the atoms as listed bond exactly as the
// table's search has them; a molecule split across the cell's edge, by a lattice translation or
// by an operator of its group, is the same molecule; chains through screw axes and salts are
// polymers, molecules on special positions are not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/bondtest.hpp"
#include "model/cellgeometry.hpp"
#include "model/inputerror.hpp"
#include "support/corpus.hpp"
#include "support/runprogram.hpp"
#include "support/symmetrystructure.hpp"
#include "symmetry/assemble.hpp"
#include "symmetry/symmetryfragments.hpp"
#include "symmetry/symmetryops.hpp"

namespace fs = std::filesystem;

namespace {

struct Atom {
  const char* name;
  int32_t sfac;
  float x, y, z;
  int32_t part = 0;
};

// An instruction file with SFAC C H N CU and the atoms, each behind its PART line.
std::string structuretext(const std::string& cell, const std::string& symmetry, const std::vector<Atom>& atoms) {
  std::string text = "TITL generated\n" + cell + "\n" + symmetry + "SFAC C H N CU\nUNIT 1 1 1 1\nFVAR 1.0\n";
  char line[160];
  for (const Atom& a : atoms) {
    std::snprintf(line, sizeof line, "PART %d\n%s %d %.6f %.6f %.6f 11.00000 0.05\n", a.part, a.name, a.sfac, a.x, a.y,
                  a.z);
    text += line;
  }
  return text + "HKLF 4\nEND\n";
}

// Random atoms, some far outside the cell and a few piled together, in mixed parts.
std::string randomstructure(const std::string& cell, const std::string& symmetry, int32_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> coordinate(-0.3f, 1.3f);
  std::uniform_int_distribution<int32_t> kind(1, 4);
  std::uniform_int_distribution<int32_t> partof(0, 7);
  const int32_t parts[] = {0, 0, 0, 0, 1, 2, -1, -2};
  std::vector<Atom> atoms;
  for (int32_t i = 0; i < count; ++i) {
    atoms.push_back({"C1", kind(rng), coordinate(rng), coordinate(rng), coordinate(rng), parts[partof(rng)]});
  }
  atoms.push_back({"C2", 1, 2000.0f, 0.5f, 0.5f});  // beyond the grid's cells: as listed only
  atoms.push_back({"C3", 1, 2000.01f, 0.5f, 0.5f});
  atoms.push_back({"C4", 1, 0.5f, 300000.0f, 0.5f});  // beyond the grid's reach in Å
  atoms.push_back({"C5", 1, 0.5f, 300000.01f, 0.5f});
  return structuretext(cell, symmetry, atoms);
}

struct Setting {
  const char* cell;
  const char* symmetry;
  int32_t atoms;
};
const std::vector<Setting> kSettings{
    {"CELL 0.7 14.1 15.3 16.2 90 101.5 90", "LATT 1\nSYMM -X, 0.5+Y, 0.5-Z\n", 2000},
    {"CELL 0.7 9.3 11.7 12.9 71.2 83.4 64.9", "LATT 1\n", 1000},
    {"CELL 0.7 12.5 12.5 24.6 90 90 120", "LATT -1\nSYMM -Y, X-Y, Z\nSYMM -X+Y, -X, Z\nSYMM Y, X, 1/2-Z\n", 1500},
    {"CELL 0.7 4.1 5.3 4.6 90 90 90", "LATT 4\n", 30},
    {"CELL 0.7 12 12 12 90 90 90", "", 500},
};

TEST(SymmetryBonds, TheAtomsAsListedBondAsTheTablesSearchHasThemOnGeneratedStructures) {
  uint32_t seed = 7;
  for (const Setting& setting : kSettings) {
    const SymmetryStructure s = symmetrystructure(randomstructure(setting.cell, setting.symmetry, setting.atoms, seed++));
    const SymmetryBonds bonds = s.bonds();
    ASSERT_TRUE(bonds.periodic()) << setting.cell;
    const AtomPairs table = tablebonds(s);
    EXPECT_EQ(listedbonds(bonds), table) << setting.cell;
    // Without symmetry: those bonds and no others.
    const SymmetryBonds aslisted = SymmetryBonds::aslisted(s.atoms.view(), s.file.cell);
    EXPECT_FALSE(aslisted.periodic());
    EXPECT_EQ(aslisted.transforms().size(), 1u);
    EXPECT_EQ(listedbonds(aslisted), table) << setting.cell;
  }
}

// The sample as a structure; none, said so, when the file is refused.
std::optional<SymmetryStructure> readsample(const std::string& name) {
  try {
    return symmetrystructure(readfile(samplefolder() / name));
  } catch (const InputError& error) {
    std::printf("  %s: not read (%s)\n", name.c_str(), error.what());
    return std::nullopt;
  }
}

TEST(SymmetryBonds, TheAtomsAsListedBondAsTheTablesSearchHasThemInEverySample) {
  int32_t compared = 0;
  for (const std::string& name : samplefiles()) {
    if (name == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
    const std::optional<SymmetryStructure> s = readsample(name);
    if (!s) continue;
    const AtomPairs table = tablebonds(*s);
    EXPECT_EQ(listedbonds(s->bonds()), table) << name;
    EXPECT_EQ(listedbonds(SymmetryBonds::aslisted(s->atoms.view(), s->file.cell)), table) << name;
    ++compared;
  }
  EXPECT_GT(compared, 30);
}

// The walk that finds the fragments places their atoms as the assembly from the lowest atom
// does, so that the model need not walk every fragment twice.
TEST(SymmetryBonds, FindingTheFragmentsPlacesTheAtomsAsAssemblingThemDoes) {
  int32_t compared = 0;
  for (const std::string& name : samplefiles()) {
    if (name == kNoSamples) GTEST_SKIP() << missingsample(samplefolder());
    const std::optional<SymmetryStructure> s = readsample(name);
    if (!s) continue;
    const SymmetryBonds bonds = s->bonds();
    const SymmetryFragments fragments = findfragments(bonds);
    for (int32_t f = 0; f < fragments.count(); ++f) {
      const std::span<const int32_t> members = fragments.members(f);
      const Assembled assembled = assemble(bonds, members, members.front());
      for (size_t m = 0; m < members.size(); ++m) {
        ASSERT_EQ(assembled.placement[m], fragments.placement[static_cast<size_t>(members[m])]) << name << " atom " << members[m];
      }
    }
    ++compared;
  }
  EXPECT_GT(compared, 30);
}

// Placements compose as the operations multiply, the translations kept whole, for rotations
// along the axes (the quick way) and off them.
TEST(SymmetryBonds, PlacementsComposeAsTheOperationsMultiply) {
  const std::vector<std::string> triplets{"x,y,z",         "-x,-y,-z",  "-x,y+1/2,-z+1/2", "x+1,y-2,z+3",
                                          "-y,x-y,z+1/3", "z,x+1,y",   "y+1/4,-x+3/4,-z", "-x-1,-y+2,z-1/2"};
  for (const std::string& a : triplets) {
    for (const std::string& b : triplets) {
      const gemmi::Op p = gemmi::parse_triplet(a);
      const gemmi::Op q = gemmi::parse_triplet(b);
      EXPECT_EQ(compose(Placement::of(p), Placement::of(q)), Placement::of(p.combine(q))) << a << " after " << b;
    }
  }
}

// A translation moves a coordinate by t/24 exactly as the division in double gives it, near
// the origin and far from it, whichever way.
TEST(SymmetryBonds, ATranslationMovesByItsQuotientBitForBit) {
  for (int64_t t = -2000; t <= 2000; ++t) {
    for (const int64_t far : {int64_t{0}, int64_t{1} << 40}) {
      Placement shift;
      shift.tran = {t + far, -t - far, t};
      const Point image = imagefractional(shift, {0.0f, 0.0f, 0.0f});
      for (size_t k = 0; k < 3; ++k) {
        const float expected = shift.tran[k] == 0 ? 0.0f : static_cast<float>(static_cast<double>(shift.tran[k]) / 24.0);
        EXPECT_EQ(image[k], expected) << shift.tran[k];
      }
    }
  }
}

// Each bond's image lies within the bond's reach, and the partner holds the bond back to the
// image of the atom that the inverse transform gives (or to one at the same site).
void expectbondsbothways(const SymmetryStructure& s, const std::string& what) {
  const SymmetryBonds bonds = s.bonds();
  for (int32_t a = 0; a < bonds.count(); ++a) {
    for (const SymmetryBond& bond : bonds.partners(a)) {
      const Placement t = Placement::of(bonds.transform(bond.transform));
      const Point image = imagecartesian(bonds.amat(), t, bonds.fractional(bond.partner));
      const Point here = bonds.listed(a);
      const float reach = s.atoms.radius[static_cast<size_t>(a)] + s.atoms.radius[static_cast<size_t>(bond.partner)] + 0.5f;
      // Decided once at one end; seen from the other, rounding may differ in the last bits.
      ASSERT_LE(squareddistance(here[0], here[1], here[2], image[0], image[1], image[2]), reach * reach * 1.00001f) << what;
      const Point back = imagecartesian(bonds.amat(), inverse(t), bonds.fractional(a));
      bool found = false;
      for (const SymmetryBond& other : bonds.partners(bond.partner)) {
        if (other.partner != a) continue;
        const Point p = imagecartesian(bonds.amat(), Placement::of(bonds.transform(other.transform)), bonds.fractional(a));
        // Several images closer than kSameSite are one site, held once.
        found = found || squareddistance(p[0], p[1], p[2], back[0], back[1], back[2]) < kSameSite * kSameSite;
      }
      ASSERT_TRUE(found) << what << ": atom " << a << " to " << bond.partner << " by "
                         << bonds.transform(bond.transform).triplet();
    }
  }
}

TEST(SymmetryBonds, EveryBondIsWithinReachAndHeldAtBothEnds) {
  uint32_t seed = 70;
  for (const Setting& setting : kSettings) {
    expectbondsbothways(symmetrystructure(randomstructure(setting.cell, setting.symmetry, setting.atoms, seed++)),
                        setting.cell);
  }
  for (const std::string& name : samplefiles()) {
    if (name == kNoSamples || name.find("shelxs86") != std::string::npos) continue;
    expectbondsbothways(symmetrystructure(readfile(samplefolder() / name)), name);
  }
}

// A molecule in P2(1)/c listed whole: a ring of six carbons with a three-carbon tail, its ring
// at (0.98, 0.25, 0.25), far from the centres of symmetry, so that it reaches across the
// cell's edge along a.
const char* const kP21c = "CELL 0.7 12 13 14 90 98 90";
const char* const kP21cSymmetry = "LATT 1\nSYMM -X, 0.5+Y, 0.5-Z\n";

std::vector<Atom> wholemolecule() {
  const CellMatrix m = cellgeometry({12.0f, 13.0f, 14.0f, 90.0f, 98.0f, 90.0f}).amat;
  const double cx = m[0][0] * 0.98 + m[0][1] * 0.25 + m[0][2] * 0.25;
  const double cy = m[1][1] * 0.25 + m[1][2] * 0.25;
  const double cz = m[2][2] * 0.25;
  // Fractions of a Cartesian point (the matrix is upper triangular).
  const auto atom = [&](const char* name, double x, double y, double z) {
    const double w = z / m[2][2];
    const double v = (y - m[1][2] * w) / m[1][1];
    const double u = (x - m[0][1] * v - m[0][2] * w) / m[0][0];
    return Atom{name, 1, static_cast<float>(u), static_cast<float>(v), static_cast<float>(w)};
  };
  std::vector<Atom> atoms;
  for (int32_t k = 0; k < 6; ++k) {
    const double angle = k * 3.14159265358979 / 3.0;
    atoms.push_back(atom("C1", cx + 1.39 * std::cos(angle), cy + 1.39 * std::sin(angle), cz));
  }
  for (int32_t k = 1; k <= 3; ++k) atoms.push_back(atom("C2", cx + 1.39 + 1.3 * k, cy + 0.6 * (k % 2), cz + 0.3 * k));
  return atoms;
}

// The same fragments, and each assembled from `start` (listed alike in both) to the same places.
void expectsamemolecule(const SymmetryStructure& whole, const SymmetryStructure& split, int32_t start,
                        const std::string& what) {
  const SymmetryBonds before = whole.bonds();
  const SymmetryBonds after = split.bonds();
  const SymmetryFragments one = findfragments(before);
  const SymmetryFragments other = findfragments(after);
  ASSERT_EQ(one.atoms, other.atoms) << what;
  ASSERT_EQ(one.start, other.start) << what;
  EXPECT_EQ(one.polymer, other.polymer) << what;
  for (int32_t f = 0; f < one.count(); ++f) {
    const int32_t from = one.fragmentof[static_cast<size_t>(start)] == f ? start : one.members(f).front();
    const Assembled a = assemble(before, one.members(f), from);
    const Assembled b = assemble(after, other.members(f), from);
    for (size_t m = 0; m < a.position.size(); ++m) {
      for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(a.position[m][k], b.position[m][k], 2e-3) << what << " atom " << one.members(f)[m];
    }
  }
}

TEST(SymmetryBonds, AMoleculeSplitAcrossTheCellEdgeIsTheMoleculeListedWhole) {
  const std::vector<Atom> whole = wholemolecule();
  ASSERT_LT(whole[3].x, 1.0f);
  ASSERT_GT(whole[0].x, 1.0f) << "the ring reaches beyond the cell's edge";
  std::vector<Atom> moved = whole;
  std::vector<Atom> turned = whole;
  for (size_t a = 0; a < whole.size(); ++a) {
    if (whole[a].x < 1.0f) continue;
    moved[a].x -= 1.0f;  // a lattice translation
    turned[a] = {whole[a].name, 1, -whole[a].x, whole[a].y + 0.5f, -whole[a].z + 0.5f};  // the screw axis
  }
  const SymmetryStructure reference = symmetrystructure(structuretext(kP21c, kP21cSymmetry, whole));
  ASSERT_EQ(findfragments(reference.bonds()).count(), 1);
  // Atom 3 stands in the cell in all three.
  const SymmetryStructure translated = symmetrystructure(structuretext(kP21c, kP21cSymmetry, moved));
  const SymmetryStructure byscrew = symmetrystructure(structuretext(kP21c, kP21cSymmetry, turned));
  expectsamemolecule(reference, translated, 3, "translated");
  expectsamemolecule(reference, byscrew, 3, "by the screw axis");
  // As listed, both are split.
  const size_t listed = listedbonds(reference.bonds()).size();
  EXPECT_LT(listedbonds(translated.bonds()).size(), listed);
  EXPECT_LT(listedbonds(byscrew.bonds()).size(), listed);
}

// jkd77 moved as the issue describes it: six atoms one cell along a, and the same six taken to
// their image under the n glide's partner operator.
TEST(SymmetryBonds, ASampleMoleculeSplitAcrossTheCellEdgeIsTheSameMolecule) {
  const fs::path sample = samplefolder() / "jkd77_p21n_organic.res";
  if (!fs::exists(sample)) GTEST_SKIP() << missingsample(sample);
  const SymmetryStructure whole = symmetrystructure(readfile(sample));
  SymmetryStructure translated = whole;
  SymmetryStructure turned = whole;
  for (size_t a = 20; a < 26; ++a) {
    translated.atoms.x[a] += 1.0f;
    turned.atoms.x[a] = 0.5f - whole.atoms.x[a];
    turned.atoms.y[a] = 0.5f + whole.atoms.y[a];
    turned.atoms.z[a] = 0.5f - whole.atoms.z[a];
  }
  expectsamemolecule(whole, translated, 0, "translated");
  expectsamemolecule(whole, turned, 0, "by -x+1/2, y+1/2, -z+1/2");
  EXPECT_EQ(findfragments(whole.bonds()).count(), 1);
}

TEST(SymmetryBonds, AChainThroughAScrewAxisIsOnePolymer) {
  // P2(1) along b: C1 and C2 alternate along the chain C1-C2-C1'-C2'-C1(+b) ...
  const SymmetryStructure s = symmetrystructure(structuretext(
      "CELL 0.7 5 6 5 90 90 90", "LATT -1\nSYMM -X, 1/2+Y, -Z\n", {{"C1", 1, 0.12f, 0.0f, 0.0f}, {"C2", 1, -0.12f, 0.25f, 0.0f}}));
  const SymmetryBonds bonds = s.bonds();
  const SymmetryFragments fragments = findfragments(bonds);
  ASSERT_EQ(fragments.count(), 1);
  EXPECT_EQ(fragments.polymer[0], 1);
  // C2 as listed, and the screw axis's image of C1 half a cell further.
  ASSERT_EQ(bonds.partners(1).size(), 2u);
  EXPECT_EQ(bonds.transform(bonds.partners(1)[1].transform).triplet(), "-x,y+1/2,-z");
  // The walk from C2 places C1 as listed: the first bond found is the listed one.
  const Assembled a = assemble(bonds, fragments.members(0), 1);
  EXPECT_TRUE(a.placement[0].identity());
}

TEST(SymmetryBonds, MoleculesOnSpecialPositionsAreFinite) {
  // Half an ethane-like C4 chain listed, the other half its image through the inversion centre;
  // an atom on the centre itself; its own image there is not a bond.
  const SymmetryStructure s = symmetrystructure(
      structuretext("CELL 0.7 10 10 10 90 90 90", "LATT 1\n",
                    {{"C1", 1, 0.07f, 0.0f, 0.0f}, {"C2", 1, 0.2f, 0.05f, 0.0f}, {"CU1", 4, 0.5f, 0.5f, 0.5f}}));
  const SymmetryBonds bonds = s.bonds();
  const SymmetryFragments fragments = findfragments(bonds);
  ASSERT_EQ(fragments.count(), 2);
  EXPECT_EQ(fragments.polymer, (std::vector<uint8_t>{0, 0}));
  ASSERT_EQ(bonds.partners(0).size(), 2u);
  EXPECT_EQ(bonds.transform(bonds.partners(0)[0].transform).triplet(), "-x,-y,-z");
  EXPECT_TRUE(bonds.partners(2).empty());
}

TEST(SymmetryBonds, HydrogensAndNegativePartsAreNotBondedToTheirOwnImages) {
  // Each atom 0.6 A from its image through the centre of symmetry at the origin.
  const std::vector<std::pair<Atom, size_t>> cases{{{"C1", 1, 0.03f, 0.0f, 0.0f, 0}, 1},
                                                   {{"C1", 1, 0.03f, 0.0f, 0.0f, -1}, 0},
                                                   {{"C1", 1, 0.03f, 0.0f, 0.0f, 1}, 1},
                                                   {{"H1", 2, 0.03f, 0.0f, 0.0f, 0}, 0},
                                                   {{"C1", 1, 0.02f, 0.0f, 0.0f, 0}, 0}};  // 0.4 A: one site
  for (const auto& [atom, partners] : cases) {
    const SymmetryStructure s = symmetrystructure(structuretext("CELL 0.7 10 10 10 90 90 90", "LATT 1\n", {atom}));
    EXPECT_EQ(s.bonds().partners(0).size(), partners) << atom.name << " PART " << atom.part << " at " << atom.x;
  }
  // A negative PART still bonds to PART 0 through symmetry.
  const SymmetryStructure mixed = symmetrystructure(structuretext(
      "CELL 0.7 10 10 10 90 90 90", "LATT 1\n", {{"C1", 1, 0.07f, 0.0f, 0.0f, -1}, {"C2", 1, -0.2f, 0.0f, 0.0f, 0}}));
  EXPECT_EQ(mixed.bonds().partners(1).size(), 1u);
}

TEST(SymmetryBonds, TheCubicSaltIsOnePolymerOfOctahedra) {
  const fs::path sample = samplefolder() / "fm-3m_nacl_olex2_rem.res";
  if (!fs::exists(sample)) GTEST_SKIP() << missingsample(sample);
  const SymmetryStructure s = symmetrystructure(readfile(sample));
  const SymmetryBonds bonds = s.bonds();
  const SymmetryFragments fragments = findfragments(bonds);
  ASSERT_EQ(fragments.count(), 1);
  EXPECT_EQ(fragments.polymer[0], 1);
  // Each ion has six of the other around it, each image once however many operators reach it.
  EXPECT_EQ(bonds.partners(0).size(), 6u);
  EXPECT_EQ(bonds.partners(1).size(), 6u);
}

TEST(SymmetryBonds, WithoutAUsableCellOnlyTheAtomsAsListedAreBonded) {
  const std::vector<Atom> atoms{{"C1", 1, 0.0f, 0.0f, 0.0f}, {"C2", 1, 1.5f, 0.0f, 0.0f}, {"C3", 1, 3.2f, 0.0f, 0.0f}};
  for (const char* cell : {"CELL 0.7 1 1 1 90 90 90", "CELL 0.7 10 10 10 0 90 90", "CELL 0.7 10 10 0 90 90 90"}) {
    const SymmetryStructure s = symmetrystructure(structuretext(cell, "LATT 1\n", atoms));
    const SymmetryBonds bonds = s.bonds();
    EXPECT_FALSE(bonds.periodic()) << cell;
    EXPECT_EQ(listedbonds(bonds), tablebonds(s)) << cell;
    EXPECT_EQ(bonds.transforms().size(), 1u);
  }
}

TEST(SymmetryBonds, ValuesNoFileGivesAreSearchedWithoutFault) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const std::vector<float> x{0.1f, 0.1f, kNaN, kInfinity, 1e30f, -1e30f, 5e4f, 5e4f, 0.5f, 0.2f};
  const std::vector<float> y{0.1f, 0.2f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, kNaN, 0.2f};
  const std::vector<float> z{0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.5f, 0.2f};
  const std::vector<float> radius{0.76f, 0.76f, 0.76f, 0.76f, 0.76f, 0.76f, 0.76f, 0.76f, kNaN, -0.4f};
  const std::vector<int32_t> part(x.size(), 0);
  const std::vector<uint8_t> hydrogen(x.size(), 0);
  const SymmetryAtoms atoms{x, y, z, radius, part, hydrogen};
  const std::vector<gemmi::Op> ops = alloperations(groupops(std::vector<SymmText>{{1, "-X, 1/2+Y, 1/2-Z"}}, Lattice{1, 0}));
  const std::vector<CellValues> cells{{10, 11, 12, 90, 95, 90},     {0.05f, 0.05f, 0.05f, 90, 90, 90},
                                      {10, 11, 12, 0, 90, 90},      {kNaN, 11, 12, 90, 90, 90},
                                      {10, 11, 12, 180, 180, 180}, {1e30f, 1e30f, 1e30f, 90, 90, 90}};
  for (const CellValues& cell : cells) {
    const SymmetryBonds bonds = SymmetryBonds::find(atoms, cell, ops);
    const SymmetryFragments fragments = findfragments(bonds);
    EXPECT_EQ(fragments.atoms.size(), x.size());
    for (int32_t a : {2, 3, 8}) EXPECT_TRUE(bonds.partners(a).empty()) << a;
    assemble(bonds, fragments.members(0), fragments.members(0).front());
  }
  // In the ordinary cell: the pair near the origin, and the pair 50000 cells out as listed.
  const SymmetryBonds bonds = SymmetryBonds::find(atoms, cells[0], ops);
  EXPECT_EQ(listedbonds(bonds), (AtomPairs{{0, 1}, {6, 7}}));
}

}  // namespace
