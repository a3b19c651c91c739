// The fast fragment sorting against the straightforward one on many random structures: both
// must leave the same table (every field of every record), the same fragment numbers and the
// same console text, in both modes, with and without listings and with typed start atoms.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "model/blocks.hpp"
#include "model/recordmove.hpp"
#include "records/units.hpp"
#include "sort/consolequestions.hpp"
#include "sort/pfrag.hpp"
#include "sort/sortfrag.hpp"
#include "support/console.hpp"
#include "support/referencesort.hpp"
#include "support/table.hpp"

namespace {

using Rng = std::mt19937;

struct Point {
  float x, y, z;
};

int32_t pick(Rng& rng, int32_t low, int32_t high) {
  return std::uniform_int_distribution<int32_t>(low, high)(rng);
}
float uniform(Rng& rng, float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(rng);
}
bool chance(Rng& rng, double p) { return std::bernoulli_distribution(p)(rng); }
template <class T>
const T& oneof(Rng& rng, const std::vector<T>& choices) {
  return choices[static_cast<size_t>(pick(rng, 0, static_cast<int32_t>(choices.size()) - 1))];
}

Point offset(const Point& from, const Point& step) {
  return {from.x + step.x, from.y + step.y, from.z + step.z};
}

// A bond of 1.0 to 1.9 Å in a random direction.
Point bondstep(Rng& rng) {
  std::normal_distribution<float> normal;
  Point d{normal(rng), normal(rng), normal(rng)};
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const float scale = length > 0.0f ? uniform(rng, 1.0f, 1.9f) / length : 0.0f;
  return {d.x * scale, d.y * scale, d.z * scale};
}

// Steps with exact binary coordinates: bonds of 1, 1.41, 1.5, 0.87 and 1.73 Å, and 2.0 Å,
// which is exactly no bond (the squared distance comes out as 4.0 to the last bit).
Point exactstep(Rng& rng) {
  static const std::vector<Point> steps{{1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.5f, 0.0f, 0.0f},
                                        {0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 1.0f}, {2.0f, 0.0f, 0.0f}};
  Point s = oneof(rng, steps);
  std::vector<float> axes{s.x, s.y, s.z};
  std::shuffle(axes.begin(), axes.end(), rng);
  for (float& a : axes) a = chance(rng, 0.5) ? -a : a;
  return {axes[0], axes[1], axes[2]};
}

std::vector<Point> randomchain(Rng& rng, int32_t n) {
  std::vector<Point> points{{0.0f, 0.0f, 0.0f}};
  while (static_cast<int32_t>(points.size()) < n)
    points.push_back(offset(points.back(), bondstep(rng)));
  return points;
}

// Each new atom bonded to a random earlier one; exact steps make a lattice with exact ties.
std::vector<Point> tree(Rng& rng, int32_t n, bool exact) {
  std::vector<Point> points{{0.0f, 0.0f, 0.0f}};
  while (static_cast<int32_t>(points.size()) < n) {
    const Point& parent = oneof(rng, points);
    points.push_back(offset(parent, exact ? exactstep(rng) : bondstep(rng)));
  }
  return points;
}

// Evenly spaced on a line: both ends lie equally far from the centre but for rounding, so the
// start atom depends on every rounding step of the centre.
std::vector<Point> line(Rng& rng, int32_t n) {
  const float spacing = uniform(rng, 1.0f, 1.9f);
  const float start = uniform(rng, -50.0f, 50.0f);
  std::vector<Point> points;
  for (int32_t i = 0; i < n; ++i)
    points.push_back({0.3f, start + spacing * static_cast<float>(i), 0.7f});
  return points;
}

// Atoms in a row exactly 2.0 Å apart: each pair just misses a bond, so every atom is a
// fragment of its own and fragment numbers pass 99.
std::vector<Point> row(Rng& rng, int32_t n) {
  const float y = static_cast<float>(pick(rng, -4, 4)) / 2.0f;
  std::vector<Point> points;
  for (int32_t i = 0; i < n; ++i) points.push_back({2.0f * static_cast<float>(i), y, 0.5f});
  return points;
}

// Random points in a box dense enough to be mostly, not always, one group.
std::vector<Point> cluster(Rng& rng, int32_t n) {
  const float side = 1.8f * std::cbrt(static_cast<float>(n));
  std::vector<Point> points;
  for (int32_t i = 0; i < n; ++i) {
    points.push_back(
        {uniform(rng, 0.0f, side), uniform(rng, 0.0f, side), uniform(rng, 0.0f, side)});
  }
  return points;
}

// Every atom on one spot: no member lies away from the centre.
std::vector<Point> coincident(Rng& rng, int32_t n) {
  const Point spot{static_cast<float>(pick(rng, -3, 3)), 0.0f, static_cast<float>(pick(rng, 0, 2))};
  return std::vector<Point>(static_cast<size_t>(n), spot);
}

// Coordinates that no grid can hold: not numbers, infinite, or near the float limit.
std::vector<Point> unusual(Rng& rng, int32_t n) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  static const std::vector<float> values{nan, inf, -inf, 1e30f, -3e38f, 3e38f, 1e7f, -2.5e6f};
  const bool together = chance(rng, 0.5);
  const Point spot{oneof(rng, values), 0.5f, oneof(rng, values)};
  std::vector<Point> points;
  for (int32_t i = 0; i < n; ++i) {
    points.push_back(together ? spot : Point{oneof(rng, values), oneof(rng, values), 1.0f});
  }
  return points;
}

std::vector<Point> shapedgroup(Rng& rng, int32_t n, bool withunusual) {
  switch (pick(rng, 0, withunusual ? 5 : 4)) {
    case 0:
      return chance(rng, 0.7) ? randomchain(rng, n) : line(rng, n);
    case 1:
      return tree(rng, n, false);
    case 2:
      return tree(rng, n, true);
    case 3:
      return chance(rng, 0.8) ? cluster(rng, n) : coincident(rng, n);
    case 4:
      return chance(rng, 0.7) ? cluster(rng, n) : row(rng, 2 * n);
    default:
      return unusual(rng, n);
  }
}

// Sometimes with a few atoms put on the very spot of another one.
std::vector<Point> makegroup(Rng& rng, int32_t n, bool withunusual) {
  std::vector<Point> points = shapedgroup(rng, n, withunusual);
  const int32_t twins = chance(rng, 0.2) ? pick(rng, 1, 3) : 0;
  for (int32_t t = 0; t < twins; ++t)
    points[static_cast<size_t>(pick(rng, 0, n - 1))] = oneof(rng, points);
  return points;
}

// Group sizes clustered around the limits of the two passes (25/26 left over, 29/30 re-sorted).
int32_t groupsize(Rng& rng) {
  static const std::vector<int32_t> sizes{1, 2, 5, 8, 13, 24, 25, 26, 28, 29, 30, 31, 36, 47, 70};
  return chance(rng, 0.7) ? oneof(rng, sizes) : pick(rng, 1, 60);
}

struct Atom {
  Point at;
  int32_t group;
};

// The groups side by side along x, `spacing` Å apart: wide spacing keeps them apart, narrow
// spacing lets them touch and merge.
std::vector<Atom> makegroups(Rng& rng) {
  const int32_t groups = chance(rng, 0.03) ? 0 : pick(rng, 1, 7);
  const bool withunusual = chance(rng, 0.15);
  const float spacing = static_cast<float>(oneof(rng, std::vector<int32_t>{3, 9, 80}));
  std::vector<Atom> atoms;
  for (int32_t g = 0; g < groups; ++g) {
    for (const Point& p : makegroup(rng, groupsize(rng), withunusual)) {
      atoms.push_back({offset(p, {spacing * static_cast<float>(g), 0.0f, 0.0f}), g});
    }
  }
  return atoms;
}

// Stored order: shuffled, in groups as grown, back to front, or groups and members shuffled.
void storeinorder(Rng& rng, std::vector<Atom>& atoms) {
  switch (pick(rng, 0, 3)) {
    case 0:
      std::shuffle(atoms.begin(), atoms.end(), rng);
      break;
    case 1:
      break;
    case 2:
      std::reverse(atoms.begin(), atoms.end());
      break;
    default: {
      std::vector<int32_t> rank(atoms.size());
      std::iota(rank.begin(), rank.end(), 0);
      std::shuffle(rank.begin(), rank.end(), rng);
      std::shuffle(atoms.begin(), atoms.end(), rng);
      std::stable_sort(atoms.begin(), atoms.end(), [&](const Atom& a, const Atom& b) {
        return rank[static_cast<size_t>(a.group)] < rank[static_cast<size_t>(b.group)];
      });
    }
  }
}

// Lone atoms at the end of the table, so that 24 to 27 atoms stand behind the fragments.
void addlonetail(Rng& rng, std::vector<Atom>& atoms) {
  const int32_t lone = chance(rng, 0.3) ? pick(rng, 24, 27) : 0;
  for (int32_t i = 0; i < lone; ++i)
    atoms.push_back({{-1000.0f - 5.0f * static_cast<float>(i), 0.0f, 0.0f}, -1});
}

// Distinct names of 2 to 12 characters, some equal beyond the six shown, some repeated,
// sometimes one all-blank name.
std::vector<Name> makenames(Rng& rng, size_t count) {
  static const std::vector<std::string> prefixes{"C", "N", "O1", "H12A", "Cl_r", "C12A_R5x"};
  std::vector<Name> names;
  for (size_t i = 0; i < count; ++i)
    names.push_back(nameof(oneof(rng, prefixes) + std::to_string(i + 1)));
  if (count == 0) return names;
  const int32_t last = static_cast<int32_t>(count) - 1;
  if (chance(rng, 0.25)) {
    for (int32_t k = pick(rng, 1, 3); k > 0; --k)
      names[static_cast<size_t>(pick(rng, 0, last))] =
          names[static_cast<size_t>(pick(rng, 0, last))];
  }
  if (chance(rng, 0.3)) names[static_cast<size_t>(pick(rng, 0, last))] = nameof("");
  return names;
}

void loadrandomtable(const std::vector<Atom>& atoms, const std::vector<Name>& names, Rng& rng) {
  initialblocks();
  par.natom = static_cast<int32_t>(atoms.size());
  for (int32_t i = 1; i <= par.natom; ++i) {
    const Atom& atom = atoms[static_cast<size_t>(i - 1)];
    putrecord(i, {uniform(rng, 0.1f, 1.0f), atom.at.x, atom.at.y, atom.at.z,
                  uniform(rng, 0.01f, 0.2f), i, 0, names[static_cast<size_t>(i - 1)]});
  }
}

// One random structure in the blocks.
void loadstructure(Rng& rng) {
  std::vector<Atom> atoms = makegroups(rng);
  storeinorder(rng, atoms);
  addlonetail(rng, atoms);
  loadrandomtable(atoms, makenames(rng, atoms.size()), rng);
}

// What a sorting leaves behind.
struct Outcome {
  std::vector<AtomRecord> table;
  std::string console;
  int32_t ilast = 0;
};

// Runs `sort` with the console on `answers` and a memory stream.
Outcome capture(const std::string& answers, const std::function<void(int32_t&)>& sort) {
  Outcome outcome;
  {
    ScriptedConsole console(answers);
    sort(outcome.ilast);
    outcome.console = console.written();
  }
  for (int32_t i = 1; i <= par.natom; ++i) outcome.table.push_back(getrecord(i));
  return outcome;
}

bool samebits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

bool samerecord(const AtomRecord& a, const AtomRecord& b) {
  return samebits(a.sof, b.sof) && samebits(a.x, b.x) && samebits(a.y, b.y) && samebits(a.z, b.z) &&
         samebits(a.uiso, b.uiso) && a.isfac == b.isfac && a.ifrag == b.ifrag && a.aname == b.aname;
}

std::string describe(const AtomRecord& r) {
  return "atom " + std::to_string(r.isfac) + " '" + std::string(r.aname.data(), r.aname.size()) +
         "' fragment " + std::to_string(r.ifrag) + " at " + std::to_string(r.x) + "," +
         std::to_string(r.y) + "," + std::to_string(r.z);
}

// Empty when the two are the same; otherwise where they first part.
std::string difference(const Outcome& fast, const Outcome& reference) {
  if (fast.ilast != reference.ilast) {
    return "ilast " + std::to_string(fast.ilast) + " vs " + std::to_string(reference.ilast);
  }
  const auto [f, r] = std::mismatch(fast.table.begin(), fast.table.end(), reference.table.begin(),
                                    reference.table.end(), samerecord);
  if (f != fast.table.end()) {
    return "position " + std::to_string(f - fast.table.begin() + 1) + ": " + describe(*f) + " vs " +
           describe(*r);
  }
  const auto [c, d] = std::mismatch(fast.console.begin(), fast.console.end(),
                                    reference.console.begin(), reference.console.end());
  if (c == fast.console.end() && d == reference.console.end()) return "";
  const auto at = static_cast<size_t>(c - fast.console.begin());
  const size_t from = at < 200 ? 0 : at - 200;
  return "console at byte " + std::to_string(at) + ":\n--- fast\n" +
         fast.console.substr(from, 400) + "\n--- reference\n" + reference.console.substr(from, 400);
}

struct Comparison {
  std::string difference;  // empty when both agree
  std::string console;     // what the reference wrote
};

// Runs both sortings from the same table; the table is left as the reference made it.
Comparison comparesortings(const std::string& answers, const std::function<void(int32_t&)>& fast,
                           const std::function<void(int32_t&)>& reference) {
  const auto parbefore = std::make_unique<Par>(par);
  const auto chabefore = std::make_unique<Cha>(cha);
  const Outcome fastoutcome = capture(answers, fast);
  par = *parbefore;
  cha = *chabefore;
  const Outcome referenceoutcome = capture(answers, reference);
  return {difference(fastoutcome, referenceoutcome), referenceoutcome.console};
}

// The names of each fragment as an automatic sorting numbers them; [0] holds the left-over atoms.
std::vector<std::vector<Name>> fragmentnames(const BondRule& rule) {
  const auto parbefore = std::make_unique<Par>(par);
  const auto chabefore = std::make_unique<Cha>(cha);
  capture("\n", [&rule](int32_t&) { referencesortfrag(0, 0, rule); });
  std::vector<std::vector<Name>> names(1);
  for (int32_t i = 1; i <= par.natom; ++i) {
    const auto k = static_cast<size_t>(par.ifrag[i]);
    if (names.size() <= k) names.resize(k + 1);
    names[k].push_back(cha.aname[i]);
  }
  par = *parbefore;
  cha = *chabefore;
  return names;
}

std::string typed(const Name& name) {
  const std::string text(name.data(), name.size());
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Names from a random fragment among the given numbers (inclusive); empty when there is none.
std::string namefrom(Rng& rng, const std::vector<std::vector<Name>>& names, size_t low,
                     size_t high) {
  std::vector<size_t> candidates;
  for (size_t k = low; k <= high && k < names.size(); ++k) {
    if (!names[k].empty()) candidates.push_back(k);
  }
  if (candidates.empty()) return "";
  return typed(oneof(rng, names[oneof(rng, candidates)]));
}

// One answer to the start-atom prompt of fragment k: Enter, a name of its own, of a later, an
// earlier or no fragment, a name with text beyond its twelve characters, blanks, or a stranger.
std::string answerfor(Rng& rng, const std::vector<std::vector<Name>>& names, size_t k) {
  switch (pick(rng, 0, 7)) {
    case 0:
      return "";
    case 1:
      return namefrom(rng, names, k, k);
    case 2:
      return namefrom(rng, names, k + 1, names.size());
    case 3:
      return namefrom(rng, names, 1, k - 1);
    case 4:
      return namefrom(rng, names, 0, 0);
    case 5: {
      const Name own = nameof(namefrom(rng, names, k, k));
      return std::string(own.data(), own.size()) + "TAIL";
    }
    case 6:
      return "   ";
    default:
      return "NOSUCHATOM";
  }
}

// The pause answer, one answer for each fragment that gets a prompt, then spare lines.
std::string scriptanswers(Rng& rng, const BondRule& rule = BondRule{}) {
  const std::vector<std::vector<Name>> names = fragmentnames(rule);
  std::string answers = "go on\n";
  for (size_t k = 1; k < names.size(); ++k) {
    if (names[k].size() >= 30) answers += answerfor(rng, names, k) + "\n";
  }
  return answers + std::string(static_cast<size_t>(par.natom) + 1, '\n');
}

std::string describe(const FragmentReport& f) {
  return "fragment " + std::to_string(f.number) + " of " + std::to_string(f.size) +
         (f.resorted ? " re-sorted from " + std::to_string(f.start) + " '" +
                           std::string(f.startname.data(), f.startname.size()) + "'"
                     : " not re-sorted");
}

bool samereport(const FragmentReport& a, const FragmentReport& b) {
  return a.number == b.number && a.size == b.size && a.resorted == b.resorted &&
         a.start == b.start && a.startname == b.startname;
}

// Empty when the two summaries agree; otherwise where they first part.
std::string difference(const SortSummary& fast, const SortSummary& reference) {
  if (fast.leftover != reference.leftover) {
    return "left over " + std::to_string(fast.leftover) + " vs " + std::to_string(reference.leftover);
  }
  if (fast.fragments.size() != reference.fragments.size()) {
    return std::to_string(fast.fragments.size()) + " vs " +
           std::to_string(reference.fragments.size()) + " fragments";
  }
  const auto [f, r] = std::mismatch(fast.fragments.begin(), fast.fragments.end(),
                                    reference.fragments.begin(), samereport);
  if (f != fast.fragments.end()) return describe(*f) + " vs " + describe(*r);
  if (fast.order != reference.order) return "the orders differ";
  return "";
}

// A radius and a part for every input position. The radii mix real covalent ones with some
// whose sums give bond limits of exactly 1.0 and 2.0 Å, which the exact steps meet, and now
// and then a negative or a large one; parts are often 0, sometimes negative.
BondRule randomrule(Rng& rng) {
  static const std::vector<float> radii{0.31f, 0.76f, 0.71f, 0.66f, 1.02f, 1.39f, 0.25f, 0.75f, 0.5f};
  static const std::vector<float> rare{-2.0f, 0.0f, 1.9f, 2.5f};
  static const std::vector<int32_t> parts{0, 0, 0, 0, 1, 2, -1, -2};
  const bool strange = chance(rng, 0.2);
  BondRule rule;
  rule.radius.push_back(0.0f);
  rule.part.push_back(0);
  for (int32_t i = 1; i <= par.natom; ++i) {
    rule.radius.push_back(strange && chance(rng, 0.05) ? oneof(rng, rare) : oneof(rng, radii));
    rule.part.push_back(oneof(rng, parts));
  }
  return rule;
}

// Both whole sortings from the table in the blocks, by the rule when it is given: tables,
// consoles and summaries must agree. Returns what the reference wrote.
std::string expectsamewholesortings(int32_t ilist, int32_t imode, const std::string& answers,
                                    const std::optional<BondRule>& rule, const std::string& context) {
  SortSummary fast;
  SortSummary reference;
  const Comparison compared = comparesortings(
      answers,
      [&](int32_t&) {
        fast = rule ? sortfrag(ilist, imode, consolequestions(), *rule) : sortfrag(ilist, imode);
      },
      [&](int32_t&) { reference = referencesortfrag(ilist, imode, rule.value_or(BondRule{})); });
  EXPECT_EQ(compared.difference, "") << context << ", answers:\n" << answers.substr(0, 300);
  EXPECT_EQ(difference(fast, reference), "") << context;
  return compared.console;
}

// Console texts that show which paths the random cases went through.
const std::vector<std::string_view> kPathsToCover{
    "Over connectivity",  "has ONLY 29 atoms.", "has ONLY  0 atoms.",
    "Remaining 25 atoms", "Remaining  0 atoms", "This fragment has  30 atoms",
    "INPUT START ATOM",   "has ONLY  1 atoms.", "FRAGMENT** has ONLY"};

class SortPropertyTest : public ::testing::Test {
 protected:
  void SetUp() override { initialblocks(); }
  void TearDown() override {
    io::detachall();
    initialblocks();
  }
  void notepaths(const std::string& console) {
    for (size_t i = 0; i < kPathsToCover.size(); ++i) {
      if (console.find(kPathsToCover[i]) != std::string::npos) ++seen_[i];
    }
  }
  void expectallpathsseen() const {
    for (size_t i = 0; i < kPathsToCover.size(); ++i) EXPECT_GT(seen_[i], 0) << kPathsToCover[i];
  }

 private:
  std::vector<int32_t> seen_ = std::vector<int32_t>(kPathsToCover.size(), 0);
};

TEST_F(SortPropertyTest, WholeSortingMatchesTheStraightforwardOne) {
  constexpr uint32_t kCases = 300;
  for (uint32_t seed = 1; seed <= kCases; ++seed) {
    Rng rng(seed);
    loadstructure(rng);
    const int32_t ilist = chance(rng, 0.5) ? 1 : 0;
    const int32_t imode = chance(rng, 0.5) ? 1 : 0;
    const std::string answers = imode != 0 ? scriptanswers(rng) : "\n";
    notepaths(expectsamewholesortings(ilist, imode, answers, std::nullopt,
                                      "seed " + std::to_string(seed) + ", " +
                                          std::to_string(par.natom) + " atoms, ilist " +
                                          std::to_string(ilist) + ", imode " + std::to_string(imode)));
    if (HasFailure()) return;
  }
  expectallpathsseen();
}

TEST_F(SortPropertyTest, SortingByARuleMatchesTheStraightforwardOne) {
  constexpr uint32_t kCases = 300;
  for (uint32_t seed = 2001; seed < 2001 + kCases; ++seed) {
    Rng rng(seed);
    loadstructure(rng);
    const BondRule rule = randomrule(rng);
    const int32_t ilist = chance(rng, 0.5) ? 1 : 0;
    const int32_t imode = chance(rng, 0.5) ? 1 : 0;
    const std::string answers = imode != 0 ? scriptanswers(rng, rule) : "\n";
    notepaths(expectsamewholesortings(ilist, imode, answers, rule,
                                      "seed " + std::to_string(seed) + ", " +
                                          std::to_string(par.natom) + " atoms, imode " +
                                          std::to_string(imode)));
    if (HasFailure()) return;
  }
  expectallpathsseen();
}

// So many atoms on one spot that keeping every bond would cost too much: the passes search a
// grid instead, with the same outcome.
// The same with and without a rule: the rule's radii and parts must follow the records from the
// first pass into the second one's grid.
TEST_F(SortPropertyTest, PiledAtomsMatchTheStraightforwardOne) {
  constexpr int32_t kPiled = 200;
  for (uint32_t seed = 501; seed <= 560; ++seed) {
    Rng rng(seed);
    std::vector<Atom> atoms = makegroups(rng);
    const Point spot{uniform(rng, -5.0f, 5.0f), uniform(rng, -5.0f, 5.0f), 0.5f};
    atoms.insert(atoms.end(), kPiled, Atom{spot, 7});  // makegroups numbers groups 0..6
    storeinorder(rng, atoms);
    loadrandomtable(atoms, makenames(rng, atoms.size()), rng);
    const std::optional<BondRule> rule = seed % 2 == 0 ? std::optional(randomrule(rng)) : std::nullopt;
    const int32_t imode = chance(rng, 0.5) ? 1 : 0;
    const std::string answers = imode != 0 ? scriptanswers(rng, rule.value_or(BondRule{})) : "\n";
    expectsamewholesortings(0, imode, answers, rule,
                            "seed " + std::to_string(seed) + ", imode " + std::to_string(imode));
    if (HasFailure()) return;
  }
}

// One fragment grown from any start atom behind any insertion position, with atoms in front
// of it that lie within bond distance and fragment numbers already set.
TEST_F(SortPropertyTest, OneFragmentMatchesTheStraightforwardOne) {
  constexpr uint32_t kCases = 200;
  for (uint32_t seed = 1001; seed < 1001 + kCases; ++seed) {
    Rng rng(seed);
    loadstructure(rng);
    if (par.natom == 0) continue;
    for (int32_t i = 1; i <= par.natom; ++i) par.ifrag[i] = pick(rng, 0, 4);
    const int32_t ipos = pick(rng, 1, par.natom);
    const int32_t istart = pick(rng, ipos, par.natom);
    const int32_t ifrno = pick(rng, 1, 120);
    const int32_t ilist = pick(rng, 0, 2);
    const Comparison compared = comparesortings(
        "\n", [&](int32_t& ilast) { pfrag(istart, ipos, ilast, ifrno, ilist); },
        [&](int32_t& ilast) { referencepfrag(istart, ipos, ilast, ifrno, ilist); });
    ASSERT_EQ(compared.difference, "") << "seed " << seed << ", " << par.natom << " atoms, istart "
                                       << istart << ", ipos " << ipos << ", ilist " << ilist;
  }
}

}  // namespace
