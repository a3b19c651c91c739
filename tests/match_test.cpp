// The fragment matcher: which atom of a reference fragment each atom is, chosen by geometry
// where the graph allows several (a phenyl either way round, a tert-butyl's methyls, a cage's
// rotations, mirror images), and nothing where the graphs differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <gemmi/qcp.hpp>

#include "match/fragmentmatch.hpp"
#include "match/superposition.hpp"

namespace {

using Bonds = std::vector<std::pair<int, int>>;

struct Molecule {
  std::vector<MatchAtom> atoms;
  Bonds bonds;

  int add(int32_t element, float x, float y, float z) {
    atoms.push_back({element, {x, y, z}});
    return static_cast<int>(atoms.size()) - 1;
  }
  std::array<float, 3> at(int atom) const { return atoms[static_cast<size_t>(atom)].position; }
};

MatchFragment fragmentof(const Molecule& molecule) {
  std::vector<std::vector<int>> partners(molecule.atoms.size());
  for (const auto& [a, b] : molecule.bonds) {
    partners[static_cast<size_t>(a)].push_back(b);
    partners[static_cast<size_t>(b)].push_back(a);
  }
  MatchFragment fragment;
  fragment.atoms = molecule.atoms;
  for (auto& list : partners) {
    std::sort(list.begin(), list.end());
    fragment.bonds.partner.insert(fragment.bonds.partner.end(), list.begin(), list.end());
    fragment.bonds.start.push_back(fragment.bonds.partner.size());
  }
  return fragment;
}

// A fixed turn and shift, with a deterministic jitter of up to `jitter` Å per axis.
std::array<float, 3> moved(std::array<float, 3> p, int32_t atom, float jitter) {
  const double a = 1.1, b = -0.7;  // about z, then about x
  const double x1 = std::cos(a) * p[0] - std::sin(a) * p[1], y1 = std::sin(a) * p[0] + std::cos(a) * p[1];
  const double y2 = std::cos(b) * y1 - std::sin(b) * p[2], z2 = std::sin(b) * y1 + std::cos(b) * p[2];
  const double k = static_cast<double>(atom);
  return {static_cast<float>(x1 + 3.5 + jitter * std::sin(1.7 * k + 0.3)),
          static_cast<float>(y2 - 2.0 + jitter * std::cos(2.3 * k + 0.1)),
          static_cast<float>(z2 + 7.25 + jitter * std::sin(3.1 * k + 1.2))};
}

// The molecule renumbered (its atom k is the reference's atom order[k]), turned, shifted and
// jittered; `mirror` inverts it first.
Molecule renumbered(const Molecule& ref, const std::vector<int>& order, float jitter = 0.01f, bool mirror = false) {
  std::vector<int> place(order.size());
  for (size_t k = 0; k < order.size(); ++k) place[static_cast<size_t>(order[k])] = static_cast<int>(k);
  Molecule input;
  for (size_t k = 0; k < order.size(); ++k) {
    const MatchAtom& atom = ref.atoms[static_cast<size_t>(order[k])];
    std::array<float, 3> p = atom.position;
    if (mirror) p = {-p[0], -p[1], -p[2]};
    const std::array<float, 3> q = moved(p, static_cast<int32_t>(k), jitter);
    input.add(atom.element, q[0], q[1], q[2]);
  }
  for (const auto& [a, b] : ref.bonds) input.bonds.emplace_back(place[static_cast<size_t>(a)], place[static_cast<size_t>(b)]);
  return input;
}

// A deterministic shuffle of 0..count-1.
std::vector<int> shuffled(int count, uint32_t seed) {
  std::vector<int> order(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
  for (int i = count - 1; i > 0; --i) {
    seed = seed * 1664525U + 1013904223U;
    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>((seed >> 8) % static_cast<uint32_t>(i + 1))]);
  }
  return order;
}

std::array<float, 3> along(std::array<float, 3> from, double length, double x, double y, double z) {
  const double norm = std::sqrt(x * x + y * y + z * z);
  return {static_cast<float>(from[0] + length * x / norm), static_cast<float>(from[1] + length * y / norm),
          static_cast<float>(from[2] + length * z / norm)};
}

int addat(Molecule& m, int32_t element, std::array<float, 3> p) { return m.add(element, p[0], p[1], p[2]); }

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// 1-Phenylethanol's heavy atoms: the ring's two ortho carbons differ only by where they stand
// next to the methyl and the oxygen.
// `ringturn` turns the ring about its bond to the rest.
Molecule phenylethanol(double ringturn = 0) {
  Molecule m;
  const double c = std::cos(radians(ringturn)), s = std::sin(radians(ringturn));
  for (int k = 0; k < 6; ++k) {
    const double across = 1.39 * std::sin(radians(60 * k));
    m.add(6, static_cast<float>(1.39 * std::cos(radians(60 * k))), static_cast<float>(c * across), static_cast<float>(s * across));
    if (k > 0) m.bonds.emplace_back(k - 1, k);
  }
  m.bonds.emplace_back(5, 0);
  const int carbinol = m.add(6, 2.90f, 0, 0);
  const int methyl = addat(m, 6, along(m.at(carbinol), 1.52, 1.0 / 3, 0.9428 * std::cos(radians(60)), 0.9428 * std::sin(radians(60))));
  const int oxygen = addat(m, 8, along(m.at(carbinol), 1.43, 1.0 / 3, 0.9428 * std::cos(radians(180)), 0));
  m.bonds.insert(m.bonds.end(), {{0, carbinol}, {carbinol, methyl}, {carbinol, oxygen}});
  return m;
}

// A tert-butyl on a chain atom of `m` pointing along `out` (unit, in the xy plane), its
// methyls turned by `turn` degrees about the bond.
void addtertbutyl(Molecule& m, int host, std::array<double, 2> out, double turn) {
  const int centre = addat(m, 6, along(m.at(host), 1.54, out[0], out[1], 0));
  m.bonds.emplace_back(host, centre);
  for (int k = 0; k < 3; ++k) {
    const double t = radians(turn + 120 * k);
    // Across the bond: (−out_y, out_x, 0) and z.
    const double x = out[0] / 3 - 0.9428 * std::cos(t) * out[1], y = out[1] / 3 + 0.9428 * std::cos(t) * out[0];
    m.bonds.emplace_back(centre, addat(m, 6, along(m.at(centre), 1.53, x, y, 0.9428 * std::sin(t))));
  }
}

// Methyl pivalate's heavy atoms: a tert-butyl on an ester whose plane tells its methyls apart;
// `esterturn` turns the ester about its bond to the tert-butyl.
Molecule pivalate(double methylturn, double esterturn = 0) {
  Molecule m;
  const int carbonyl = m.add(6, 0, 0, 0);
  addtertbutyl(m, carbonyl, {1, 0}, methylturn);
  const double c = std::cos(radians(esterturn)), s = std::sin(radians(esterturn));
  const int oxo = addat(m, 8, along(m.at(carbonyl), 1.21, -0.5, 0.866 * c, 0.866 * s));
  const int ether = addat(m, 8, along(m.at(carbonyl), 1.34, -0.5, -0.866 * c, -0.866 * s));
  const int methoxy = addat(m, 6, along(m.at(ether), 1.44, -1, 0.3 * c, 0.3 * s));
  m.bonds.insert(m.bonds.end(), {{carbonyl, oxo}, {carbonyl, ether}, {ether, methoxy}});
  return m;
}

// A zigzag chain of `count` carbons, each carrying a tert-butyl (or a phenyl), every group
// turned its own way so that no symmetry of the graph is one of the geometry.
Molecule decorated(int count, bool phenyls) {
  Molecule m;
  for (int i = 0; i < count; ++i) {
    m.add(6, static_cast<float>(1.27 * i), static_cast<float>(i % 2 == 0 ? 0.42 : -0.42), 0);
    if (i > 0) m.bonds.emplace_back(i - 1, i);
  }
  for (int i = 0; i < count; ++i) {
    const std::array<double, 2> out{0, i % 2 == 0 ? 1.0 : -1.0};
    const double turn = 7 + 23 * i;
    if (!phenyls) {
      addtertbutyl(m, i, out, turn);
      continue;
    }
    const std::array<float, 3> ipsoat = along(m.at(i), 1.50, out[0], out[1], 0);
    const std::array<float, 3> centre = along(ipsoat, 1.39, out[0], out[1], 0);
    int previous = i;
    for (int k = 0; k < 6; ++k) {
      const double t = radians(60 * k), tau = radians(turn);
      const int atom = addat(m, 6, along(centre, 1.39, -out[0] * std::cos(t) - std::cos(tau) * std::sin(t) * out[1],
                                         -out[1] * std::cos(t) + std::cos(tau) * std::sin(t) * out[0], std::sin(tau) * std::sin(t)));
      m.bonds.emplace_back(previous, atom);
      previous = atom;
    }
    m.bonds.emplace_back(previous, previous - 5);
  }
  return m;
}

// Buckminsterfullerene: the even permutations of (0, ±1, ±3φ), (±1, ±(2+φ), ±2φ) and
// (±φ, ±2, ±(2φ+1)), edges 2 long, scaled to bonds of 1.4 Å.
Molecule fullerene() {
  const double phi = std::numbers::phi;
  const std::vector<std::array<double, 3>> seeds{{0, 1, 3 * phi}, {1, 2 + phi, 2 * phi}, {phi, 2, 2 * phi + 1}};
  Molecule m;
  for (const auto& seed : seeds) {
    for (int signs = 0; signs < 8; ++signs) {
      std::array<double, 3> p = seed;
      for (int axis = 0; axis < 3; ++axis) {
        if ((signs >> axis & 1) != 0) p[static_cast<size_t>(axis)] = -p[static_cast<size_t>(axis)];
      }
      if (p[0] == 0 && (signs & 1) != 0) continue;  // −0 is 0
      for (int shift = 0; shift < 3; ++shift) {
        m.add(6, static_cast<float>(0.7 * p[static_cast<size_t>(shift)]), static_cast<float>(0.7 * p[static_cast<size_t>((shift + 1) % 3)]),
              static_cast<float>(0.7 * p[static_cast<size_t>((shift + 2) % 3)]));
      }
    }
  }
  for (int a = 0; a < static_cast<int>(m.atoms.size()); ++a) {
    for (int b = a + 1; b < static_cast<int>(m.atoms.size()); ++b) {
      const auto p = m.at(a), q = m.at(b);
      const double d = std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
      if (d < 1.5) m.bonds.emplace_back(a, b);
    }
  }
  return m;
}

// Bromochlorofluoroiodomethane: chiral with no symmetry of its graph to hide it.
Molecule halomethane() {
  Molecule m;
  const int carbon = m.add(6, 0, 0, 0);
  const std::vector<std::pair<int32_t, std::array<double, 3>>> arms{{9, {1, 1, 1}}, {17, {1, -1, -1}}, {35, {-1, 1, -1}}, {53, {-1, -1, 1}}};
  for (const auto& [element, d] : arms) m.bonds.emplace_back(carbon, addat(m, element, along(m.at(carbon), 1.8, d[0], d[1], d[2])));
  return m;
}

// gemmi's superposition of the input (inverted where said) onto the matched reference atoms.
double rmsdof(const Molecule& input, const Molecule& ref, const std::vector<int32_t>& refof, bool mirror) {
  std::vector<gemmi::Position> moving, target;
  const double sign = mirror ? -1 : 1;
  for (size_t a = 0; a < input.atoms.size(); ++a) {
    const auto p = input.atoms[a].position;
    const auto q = ref.atoms[static_cast<size_t>(refof[a])].position;
    moving.emplace_back(sign * p[0], sign * p[1], sign * p[2]);
    target.emplace_back(q[0], q[1], q[2]);
  }
  return gemmi::superpose_positions(target.data(), moving.data(), moving.size(), nullptr).rmsd;
}

// What every match must be: one to one, element onto element, bond onto bond, and an r.m.s.
// deviation that gemmi's superposition of the input (inverted where said) onto the matched
// reference atoms gives too.
void expectsound(const Molecule& input, const Molecule& ref, const FragmentMatch& match) {
  ASSERT_EQ(match.refof.size(), input.atoms.size());
  std::vector<int> seen(ref.atoms.size(), 0);
  for (size_t a = 0; a < input.atoms.size(); ++a) {
    const auto c = static_cast<size_t>(match.refof[a]);
    ASSERT_LT(c, ref.atoms.size());
    EXPECT_EQ(seen[c]++, 0) << "ref atom " << c << " matched twice";
    EXPECT_EQ(input.atoms[a].element, ref.atoms[c].element) << a;
  }
  const MatchFragment reffragment = fragmentof(ref);
  for (const auto& [a, b] : input.bonds) {
    const auto c = static_cast<size_t>(match.refof[static_cast<size_t>(a)]);
    const auto first = reffragment.bonds.partner.begin() + static_cast<std::ptrdiff_t>(reffragment.bonds.start[c]);
    const auto last = reffragment.bonds.partner.begin() + static_cast<std::ptrdiff_t>(reffragment.bonds.start[c + 1]);
    EXPECT_TRUE(std::binary_search(first, last, match.refof[static_cast<size_t>(b)])) << a << "-" << b;
  }
  if (input.atoms.size() >= 3) {
    EXPECT_NEAR(match.rmsd, rmsdof(input, ref, match.refof, match.inverted), 1e-6);
  }
}

struct GeometryCase {
  std::string name;
  Molecule ref;
  std::vector<int> order;  // input atom k is the reference's atom order[k]
  double rmsdbelow;
};

// Each input's graph has symmetries that its geometry does not: only the geometry tells the
// right matching, which is the renumbering the input was made by.
TEST(FragmentMatch, FollowsTheGeometryWhereTheGraphAllowsSeveralMatchings) {
  const Molecule tbu20 = decorated(20, false), ph10 = decorated(10, true), tbu100 = decorated(100, false);
  const std::vector<GeometryCase> cases{
      {"phenyl as numbered", phenylethanol(), {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0.03},
      // The same graph, the ring numbered the other way round: only the geometry differs.
      {"phenyl the other way round", phenylethanol(), {0, 5, 4, 3, 2, 1, 6, 7, 8}, 0.03},
      {"phenyl shuffled", phenylethanol(), {7, 3, 8, 0, 5, 1, 6, 2, 4}, 0.03},
      // The six orders of a tert-butyl's methyls, on one graph.
      {"methyls 123", pivalate(30), {0, 1, 2, 3, 4, 5, 6, 7}, 0.03},
      {"methyls 132", pivalate(30), {0, 1, 2, 4, 3, 5, 6, 7}, 0.03},
      {"methyls 213", pivalate(30), {0, 1, 3, 2, 4, 5, 6, 7}, 0.03},
      {"methyls 231", pivalate(30), {0, 1, 3, 4, 2, 5, 6, 7}, 0.03},
      {"methyls 312", pivalate(30), {0, 1, 4, 2, 3, 5, 6, 7}, 0.03},
      {"methyls 321", pivalate(30), {0, 1, 4, 3, 2, 5, 6, 7}, 0.03},
      {"20 tert-butyl groups", tbu20, shuffled(static_cast<int>(tbu20.atoms.size()), 5), 0.03},
      {"10 phenyls", ph10, shuffled(static_cast<int>(ph10.atoms.size()), 7), 0.03},
      {"500 atoms, 100 tert-butyl groups", tbu100, shuffled(static_cast<int>(tbu100.atoms.size()), 11), 0.03},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Molecule input = renumbered(c.ref, c.order);
    const auto match = matchfragment(fragmentof(input), fragmentof(c.ref));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->refof, std::vector<int32_t>(c.order.begin(), c.order.end()));
    EXPECT_LT(match->rmsd, c.rmsdbelow);
    EXPECT_FALSE(match->inverted);
    expectsound(input, c.ref, *match);
  }
}

// Every matching of two small graphs, by backtracking over all atom pairs: the reference the
// matcher's choice is checked against.
void allmatchings(const Molecule& input, const Molecule& ref, std::vector<int32_t>& refof,
                  const std::function<void(const std::vector<int32_t>&)>& each) {
  const auto bondedin = [](const Molecule& m, int a, int b) {
    return std::find(m.bonds.begin(), m.bonds.end(), std::make_pair(a, b)) != m.bonds.end() ||
           std::find(m.bonds.begin(), m.bonds.end(), std::make_pair(b, a)) != m.bonds.end();
  };
  const auto a = static_cast<int>(refof.size());
  if (a == static_cast<int>(input.atoms.size())) {
    each(refof);
    return;
  }
  for (int c = 0; c < static_cast<int>(ref.atoms.size()); ++c) {
    if (std::find(refof.begin(), refof.end(), c) != refof.end()) continue;
    if (ref.atoms[static_cast<size_t>(c)].element != input.atoms[static_cast<size_t>(a)].element) continue;
    bool alike = true;
    for (int b = 0; b < a; ++b) alike = alike && bondedin(input, a, b) == bondedin(ref, c, refof[static_cast<size_t>(b)]);
    if (!alike) continue;
    refof.push_back(c);
    allmatchings(input, ref, refof, each);
    refof.pop_back();
  }
}

// Conformers of one compound (torsions apart by tens of degrees) still match, and the match
// is the best fit of all matchings, the mirror image taken where it fits better by over
// 0.001 Å: an achiral molecule's conformer can fit best as the other's mirror image.
TEST(FragmentMatch, MatchesOtherConformersWithTheBestFitOfAllMatchings) {
  const struct {
    std::string name;
    Molecule input, ref;
    bool inverted;
  } cases[]{
      {"ester turned 40°", renumbered(pivalate(30, 40), {0, 1, 4, 2, 3, 5, 6, 7}), pivalate(30), true},
      {"ester turned 15°", renumbered(pivalate(30, 15), {0, 1, 4, 2, 3, 5, 6, 7}), pivalate(30), false},
      {"methyls turned 45°", renumbered(pivalate(75, 10), {7, 6, 5, 4, 3, 2, 1, 0}), pivalate(30), true},
      {"methyls turned 60°", renumbered(pivalate(90, 25), {0, 1, 2, 3, 4, 5, 6, 7}), pivalate(30), true},
      {"phenyl turned", renumbered(phenylethanol(35), {0, 5, 4, 3, 2, 1, 6, 7, 8}), phenylethanol(0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double direct = 1e9, mirrored = 1e9;
    std::vector<int32_t> refof;
    allmatchings(c.input, c.ref, refof, [&](const std::vector<int32_t>& each) {
      direct = std::min(direct, rmsdof(c.input, c.ref, each, false));
      mirrored = std::min(mirrored, rmsdof(c.input, c.ref, each, true));
    });
    const auto match = matchfragment(fragmentof(c.input), fragmentof(c.ref));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->inverted, c.inverted);
    EXPECT_EQ(match->inverted, mirrored < direct - 1e-3);
    EXPECT_NEAR(match->rmsd, c.inverted ? mirrored : direct, 1e-6);
    EXPECT_GT(match->rmsd, 0.05);
    expectsound(c.input, c.ref, *match);
  }
}

// C60 has 120 rotations, each a matching that fits; any of them, found at once.
TEST(FragmentMatch, MatchesARotatedRenumberedFullerene) {
  const Molecule ref = fullerene();
  ASSERT_EQ(ref.atoms.size(), 60U);
  ASSERT_EQ(ref.bonds.size(), 90U);
  for (const uint32_t seed : {1U, 2U, 3U}) {
    const Molecule input = renumbered(ref, shuffled(60, seed), 0.005f);
    const auto match = matchfragment(fragmentof(input), fragmentof(ref));
    ASSERT_TRUE(match);
    EXPECT_LT(match->rmsd, 0.01);
    expectsound(input, ref, *match);
  }
}

struct MirrorCase {
  std::string name;
  Molecule ref;
  std::vector<int> order;
  bool mirror;  // the input is the mirror image
  bool inverted;
  std::vector<int32_t> refof;
};

TEST(FragmentMatch, TakesTheMirrorImageOnlyWhereNoRotationFits) {
  const std::vector<MirrorCase> cases{
      {"chiral, as it is", halomethane(), {0, 1, 2, 3, 4}, false, false, {0, 1, 2, 3, 4}},
      {"chiral, its enantiomer", halomethane(), {0, 1, 2, 3, 4}, true, true, {0, 1, 2, 3, 4}},
      {"phenylethanol's enantiomer", phenylethanol(), {0, 5, 4, 3, 2, 1, 6, 7, 8}, true, true, {0, 5, 4, 3, 2, 1, 6, 7, 8}},
      // Methyls staggered about the ester's plane: the mirror image is the molecule with two
      // methyls swapped.
      {"achiral through its methyls", pivalate(0), {0, 1, 2, 3, 4, 5, 6, 7}, true, false, {0, 1, 2, 4, 3, 5, 6, 7}},
      {"fullerene", fullerene(), shuffled(60, 4), true, false, {}},
  };
  for (const MirrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Molecule input = renumbered(c.ref, c.order, 0.005f, c.mirror);
    const auto match = matchfragment(fragmentof(input), fragmentof(c.ref));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->inverted, c.inverted);
    EXPECT_LT(match->rmsd, 0.02);
    if (!c.refof.empty()) {
      EXPECT_EQ(match->refof, c.refof);
    }
    expectsound(input, c.ref, *match);
  }
}

Molecule chain(const std::vector<int32_t>& elements, const Bonds& bonds) {
  Molecule m;
  for (size_t i = 0; i < elements.size(); ++i) m.add(elements[i], static_cast<float>(1.5 * static_cast<double>(i)), static_cast<float>(i % 2) * 0.8f, 0);
  m.bonds = bonds;
  return m;
}

TEST(FragmentMatch, FindsNothingWhereTheGraphsDiffer) {
  const Bonds butane{{0, 1}, {1, 2}, {2, 3}}, isobutane{{0, 1}, {1, 2}, {1, 3}};
  const struct {
    std::string name;
    Molecule input, ref;
  } cases[]{
      {"another element", chain({6, 6, 8, 6}, butane), chain({6, 6, 7, 6}, butane)},
      {"other bonds", chain({6, 6, 6, 6}, butane), chain({6, 6, 6, 6}, isobutane)},
      {"elements placed otherwise", chain({8, 6, 6, 6}, butane), chain({6, 8, 6, 6}, butane)},
      {"another count", chain({6, 6, 6, 6}, butane), chain({6, 6, 6}, {{0, 1}, {1, 2}})},
      {"an unknown element against a known one", chain({0, 6, 6, 6}, butane), chain({6, 6, 6, 6}, butane)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(matchfragment(fragmentof(c.input), fragmentof(c.ref)));
    EXPECT_FALSE(matchfragment(fragmentof(c.ref), fragmentof(c.input)));
  }
}

TEST(FragmentMatch, RefusesGraphsThatAreNotProper) {
  const MatchFragment good = fragmentof(chain({6, 6, 6}, {{0, 1}, {1, 2}}));
  MatchFragment outofrange = good, oneended = good, toitself = good, unsorted = good;
  outofrange.bonds.partner.back() = 7;
  oneended.bonds.partner = {1, 0, 2};
  oneended.bonds.start = {0, 1, 3, 3};
  toitself.bonds.partner = {0, 0, 2, 1};
  unsorted.bonds.partner = {1, 2, 0, 1};
  for (const MatchFragment* bad : {&outofrange, &oneended, &toitself, &unsorted}) {
    EXPECT_FALSE(matchfragment(*bad, good));
    EXPECT_FALSE(matchfragment(good, *bad));
  }
  EXPECT_TRUE(matchfragment(good, good));
}

// Few atoms, atoms on a line, parts with no bond between them, atoms in one place: a match
// with a finite deviation. Two matchings that fit alike go to the one lower by atom index.
TEST(FragmentMatch, SmallAndLinearFragmentsMatchWithAFiniteDeviation) {
  const auto atline = [](const std::vector<int32_t>& elements, const std::vector<float>& xs, const Bonds& bonds) {
    Molecule m;
    for (size_t i = 0; i < elements.size(); ++i) m.add(elements[i], 1.0f + xs[i], 2.0f - xs[i], 3.0f + 0.5f * xs[i]);
    m.bonds = bonds;
    return m;
  };
  const Bonds pair{{0, 1}}, triple{{0, 1}, {1, 2}};
  const struct {
    std::string name;
    Molecule input, ref;
    double rmsd;
    std::vector<int32_t> refof;
  } cases[]{
      {"one atom", atline({26}, {0}, {}), atline({26}, {5}, {}), 0, {0}},
      {"nothing", Molecule{}, Molecule{}, 0, {}},
      // Half of the 0.3 Å the bonds differ by, at each end.
      {"two atoms", atline({6, 8}, {0, 1.2f}, pair), atline({8, 6}, {0, 1.5f}, pair), 0.225, {1, 0}},
      {"two alike atoms, a tie", atline({7, 7}, {0, 1.1f}, pair), atline({7, 7}, {4, 2.9f}, pair), 0, {0, 1}},
      {"a line, ends alike", atline({8, 6, 8}, {0, 1.16f, 2.32f}, triple), atline({8, 6, 8}, {2.32f, 1.16f, 0}, triple), 0, {0, 1, 2}},
      {"a line, ends differing", atline({16, 6, 7}, {0, 1.6f, 2.8f}, triple), atline({7, 6, 16}, {0, 1.2f, 2.8f}, triple), 0, {2, 1, 0}},
      {"two ions, no bond", atline({11, 17}, {0, 1.9f}, {}), atline({17, 11}, {0, 1.9f}, {}), 0, {1, 0}},
      {"two parts alike", atline({7, 7, 7, 7}, {0, 0.73f, 2, 3.1f}, {{0, 1}, {2, 3}}), atline({7, 7, 7, 7}, {2, 3.1f, 0, 0.73f}, {{0, 1}, {2, 3}}), 0, {2, 3, 0, 1}},
      {"atoms in one place", atline({6, 6, 6}, {0, 0, 0}, triple), atline({6, 6, 6}, {1, 1, 1}, triple), 0, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto match = matchfragment(fragmentof(c.input), fragmentof(c.ref));
    ASSERT_TRUE(match);
    EXPECT_NEAR(match->rmsd, c.rmsd, 1e-5);
    EXPECT_EQ(match->refof, c.refof);
    EXPECT_FALSE(match->inverted);
  }
}

TEST(FragmentMatch, PositionsThatAreNotNumbersGiveNoNaN) {
  Molecule input = pivalate(30);
  input.atoms[3].position[1] = std::nanf("");
  input.atoms[5].position[0] = std::numeric_limits<float>::infinity();
  const auto match = matchfragment(fragmentof(input), fragmentof(pivalate(30)));
  ASSERT_TRUE(match);
  EXPECT_FALSE(std::isnan(match->rmsd));
  EXPECT_EQ(match->refof.size(), input.atoms.size());
}

}  // namespace

// The superposition a match is judged by: an exact rigid motion is found back, also on a
// line and at one point, where QCP's Newton search meets a repeated root; and a fullerene
// fitted onto its inversion, where every half turn fits alike, gets the deviation of a half
// turn (2/√3 of its radius) and a rotation that gives it.
TEST(Superposition, FindsTheBestRigidMotionAlsoWhereSeveralFitAlike) {
  const auto positions = [](const Molecule& m, double sign) {
    std::vector<gemmi::Position> out;
    for (const MatchAtom& a : m.atoms) out.emplace_back(sign * a.position[0], sign * a.position[1], sign * a.position[2]);
    return out;
  };
  Molecule line, point;
  for (int i = 0; i < 4; ++i) line.add(6, 1.0f * static_cast<float>(i), 0.5f * static_cast<float>(i), -0.25f * static_cast<float>(i));
  point.add(26, 0.5f, 0.5f, 0.5f);
  const Molecule c60 = fullerene();
  const auto radius = std::hypot(c60.atoms[0].position[0], c60.atoms[0].position[1], c60.atoms[0].position[2]);
  const struct {
    std::string name;
    Molecule molecule;
    double sign, rmsd;
  } cases[]{{"pivalate", pivalate(30), 1, 0}, {"a line", line, 1, 0}, {"one point", point, 1, 0},
            {"fullerene inverted", c60, -1, 2 * radius / std::sqrt(3.0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Molecule target;
    for (const MatchAtom& atom : c.molecule.atoms) {
      const std::array<float, 3> q = moved(atom.position, 0, 0);
      target.add(6, q[0], q[1], q[2]);
    }
    const std::vector<gemmi::Position> from = positions(c.molecule, c.sign), to = positions(target, 1);
    const Superposition fit = superpose(from, to);
    EXPECT_NEAR(fit.rmsd, c.rmsd, 1e-5);
    double sum = 0;
    for (size_t a = 0; a < from.size(); ++a) sum += fit.transform.apply(from[a]).dist_sq(to[a]);
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(from.size())), c.rmsd, 1e-4);
  }
  EXPECT_TRUE(std::isinf(superpose(std::vector<gemmi::Position>{{0, 0, std::nan("")}}, std::vector<gemmi::Position>{{0, 0, 0}}).rmsd));
}
