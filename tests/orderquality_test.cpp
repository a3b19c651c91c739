// The order figures of --stats, each on small structures whose count is known by eye.
#include <gtest/gtest.h>

#include <string>

#include "quality/orderquality.hpp"

namespace {

// Atoms at Cartesian positions in an orthogonal 30 A cell, moved off its centres of symmetry.
std::string atom(const std::string& name, int sfac, float x, float y, float z, const std::string& sof = "11.0") {
  // Adding 2 before dividing by the 30 A edge moves every atom alike, so distances stay as given:
  // x = 1.0 becomes 3/30 = 0.100000. The six decimals of std::to_string are steps of 0.00003 A,
  // far finer than any distance these tests depend on.
  auto fraction = [](float v) { return std::to_string((v + 2.0f) / 30.0f); };
  return name + " " + std::to_string(sfac) + " " + fraction(x) + " " + fraction(y) + " " + fraction(z) + " " + sof +
         " 0.05\n";
}

// The sfac numbers passed to atom() count along this SFAC line: 1 is C, 3 O, 4 F, 5 B, 7 AL and 8
// TI, so the elements cannot be reordered alone. The second FVAR value, 0.7, is what an occupancy
// of 21.0 refers to; -21.0 stands for the rest, 1 - 0.7 = 0.3. `head` goes in before FVAR.
std::string structure(const std::string& atoms, const std::string& head = "") {
  return "TITL q\nCELL 0.71 30 30 30 90 90 90\nSFAC C H O F B N AL TI\nUNIT 1 1 1 1 1 1 1 1\n" + head +
         "FVAR 1.0 0.7\n" + atoms + "HKLF 4\nEND\n";
}

// A chain C1-C2-C3 along x with O1 on C2.
std::string chain(const char* order) {
  // Each character of `order` appends one atom, so the string is the file order while the
  // positions stay fixed: "1O23" lists O1 before C2, the atom it is bonded to at 1.4 A. Other
  // characters are passed over.
  std::string text;
  for (const char* c = order; *c != '\0'; ++c) {
    if (*c == '1') text += atom("C1", 1, 1.0f, 1.0f, 1.0f);
    if (*c == '2') text += atom("C2", 1, 2.5f, 1.0f, 1.0f);
    if (*c == '3') text += atom("C3", 1, 4.0f, 1.0f, 1.0f);
    if (*c == 'O') text += atom("O1", 3, 2.5f, 2.4f, 1.0f);
  }
  return text;
}

// A chain of nine carbons along x with F1 on C2, F1 last.
std::string longchain() {
  // C2 lies at x = 3.0, directly below F1 at a distance of 1.4 A. In the list, the seven carbons
  // C3 to C9 stand between the two.
  std::string text;
  for (int i = 1; i <= 9; ++i) text += atom("C" + std::to_string(i), 1, 1.5f * static_cast<float>(i), 1.0f, 1.0f);
  return text + atom("F1", 4, 3.0f, 2.4f, 1.0f);
}

// B1 and four F around it, in the order of `order` (B, 1..4).
std::string bf4(const char* order, const std::string& suffix = "") {
  // The fluorines take alternate corners of a cube around B1, each 0.8 times the root of 3, about
  // 1.39 A, from it. F and F are about 2.26 A apart.
  std::string text;
  const float s = 0.8f;
  const float f[4][3] = {{s, s, s}, {s, -s, -s}, {-s, s, -s}, {-s, -s, s}};
  for (const char* c = order; *c != '\0'; ++c) {
    if (*c == 'B') {
      text += atom("B1" + suffix, 5, 5.0f, 5.0f, 5.0f);
      continue;
    }
    // '1' to '4' select rows 0 to 3 of f. Anything else but 'B' would index outside the table, so
    // `order` may hold only those five characters.
    const auto i = static_cast<size_t>(*c - '1');
    text += atom("F" + std::to_string(i + 1) + suffix, 4, 5.0f + f[i][0], 5.0f + f[i][1], 5.0f + f[i][2]);
  }
  return text;
}

// C0 with a three-atom chain in two parts beside each other; `second` lists PART 2 (A..C).
std::string disordered(const char* second, bool part0first = true) {
  // The parts run parallel, 0.6 A apart in y, and carry occupancies 0.7 and 0.3. C0 at the origin
  // is within bonding distance of the first atom of both: 1.5 A to C1A and about 1.62 A to C1B.
  std::string one = "PART 1\n";
  for (int i = 1; i <= 3; ++i) {
    one += atom("C" + std::to_string(i) + "A", 1, 1.5f * static_cast<float>(i), 0.0f, 0.0f, "21.0");
  }
  std::string two = "PART 2\n";
  for (const char* c = second; *c != '\0'; ++c) {
    // 'A' gives 1 and 'C' gives 3, so "CBA" writes C3B, C2B, C1B. Names and positions stay the
    // same; only the order in the file is reversed against PART 1.
    const int i = *c - 'A' + 1;
    two += atom("C" + std::to_string(i) + "B", 1, 1.5f * static_cast<float>(i), 0.6f, 0.0f, "-21.0");
  }
  const std::string zero = atom("C0", 1, 0.0f, 0.0f, 0.0f);
  // Either way C0 belongs to PART 0: in front it precedes any PART line, behind it follows the
  // closing PART 0. What changes is whether the fragment begins with it or with C1A.
  return part0first ? zero + one + two + "PART 0\n" : one + two + "PART 0\n" + zero;
}

// Aluminium and titanium sharing a site between two oxygens, by default 0.7 and 0.3.
std::string mixedsite(bool aluminiumfirst, const char* aluminiumsof = "21.0", const char* titaniumsof = "-21.0") {
  // Both metals get identical coordinates, and each oxygen is 1.9 A away on either side, so
  // everything is one fragment. An occupancy of 10.5 is a fixed 0.5, independent of the free
  // variable.
  const std::string al = atom("AL1", 7, 5.0f, 5.0f, 5.0f, aluminiumsof);
  const std::string ti = atom("TI1", 8, 5.0f, 5.0f, 5.0f, titaniumsof);
  return (aluminiumfirst ? al + ti : ti + al) + atom("O1", 3, 6.9f, 5.0f, 5.0f) + atom("O2", 3, 3.1f, 5.0f, 5.0f);
}

// One structure and the counts expected from it. The pointers to members pick which fields of
// OrderQuality to read, so a single test body serves every figure: `figure` is the count of faults
// and `of` the number it is taken from.
struct FigureCase {
  const char* what;
  std::string text;
  int32_t OrderQuality::*figure;
  int32_t expected;
  int32_t OrderQuality::*of;
  int32_t total;
  // Stays null for figures without a held count; the test then skips the third comparison.
  int32_t OrderQuality::*held = nullptr;
  int32_t expectedheld = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FigureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FigureCase& c, std::ostream* out) { *out << c.what; }

class OrderFigures : public ::testing::TestWithParam<FigureCase> {};

TEST_P(OrderFigures, CountWhatACrystallographerSees) {
  const FigureCase& c = GetParam();
  const OrderQuality q = orderquality(c.text);
  // The member access binds tighter than .*, so this reads the field of q that c.figure points to.
  EXPECT_EQ(q.*c.figure, c.expected) << c.what;
  EXPECT_EQ(q.*c.of, c.total) << c.what;
  if (c.held != nullptr) {
    EXPECT_EQ(q.*c.held, c.expectedheld) << c.what;
  }
}

using Q = OrderQuality;

// In the chain the end atoms are C1, O1 and C3, all hanging on C2. C1 may precede C2 as the first
// one, but O1 in "1O23" may not. Class totals are 1 for two residues because the lowest one is the
// reference and is not counted. "RESI 2 bf4" with "RESI BF4 1" also shows that number and class
// may come in either order and that the case of the class does not matter.
INSTANTIATE_TEST_SUITE_P(
    Stats, OrderFigures,
    ::testing::Values(
        FigureCase{"end atoms right after their atom, the first one before it", structure(chain("12O3")),
                   &Q::endsastray, 0, &Q::endatoms, 3},
        FigureCase{"an end atom before its atom", structure(chain("1O23")), &Q::endsastray, 1, &Q::endatoms, 3},
        FigureCase{"an end atom seven places after its atom", structure(longchain()), &Q::endsastray, 1,
                   &Q::endatoms, 3},
        FigureCase{"blocks in matching order", structure(disordered("ABC")), &Q::sitesunmatched, 0, &Q::sites, 1},
        FigureCase{"a block running the other way", structure(disordered("CBA")), &Q::sitesunmatched, 1, &Q::sites,
                   1},
        FigureCase{"residues of a class in the order of the lowest",
                   structure("RESI BF4 1\n" + bf4("B1234") + "RESI BF4 2\n" + bf4("B1234", "") + "RESI 0\n"),
                   &Q::classresiduesastray, 0, &Q::classresidues, 1},
        FigureCase{"a residue of a class in another order",
                   structure("RESI 2 bf4\n" + bf4("B1234") + "RESI BF4 1\n" + bf4("3B124") + "RESI 0\n"),
                   &Q::classresiduesastray, 1, &Q::classresidues, 1},
        FigureCase{"names the lowest residue lacks are passed over",
                   structure("RESI BF4 1\n" + bf4("B123") + "RESI BF4 2\n" + bf4("4B123") + "RESI 0\n"),
                   &Q::classresiduesastray, 0, &Q::classresidues, 1},
        FigureCase{"a fragment starting in PART 0", structure(disordered("ABC")), &Q::minorstarts, 0,
                   &Q::fragments, 1},
        FigureCase{"a fragment starting in a part beside PART 0 atoms", structure(disordered("ABC", false)),
                   &Q::minorstarts, 1, &Q::fragments, 1},
        FigureCase{"a shared site started at its major component", structure(mixedsite(true)), &Q::minorstarts, 0,
                   &Q::fragments, 1},
        FigureCase{"a shared site started at its minor component", structure(mixedsite(false)), &Q::minorstarts, 1,
                   &Q::fragments, 1},
        FigureCase{"a shared site of equal halves has no minor component", structure(mixedsite(false, "10.5", "10.5")),
                   &Q::minorstarts, 0, &Q::fragments, 1},
        FigureCase{"a star started at its centre", structure(bf4("B1234")), &Q::starsoffcentre, 0, &Q::stars, 1},
        FigureCase{"a star started at an end", structure(bf4("2B134")), &Q::starsoffcentre, 1, &Q::stars, 1},
        FigureCase{"three atoms make no star", structure(chain("123")), &Q::starsoffcentre, 0, &Q::stars, 0},
        FigureCase{"a star that SAME holds in input order is counted apart",
                   structure("SAME F1 F2 F3 F4 F5\n" + bf4("2B134")), &Q::starsoffcentre, 0, &Q::stars, 1,
                   &Q::starsheld, 1}));

TEST(OrderFigures, EachLineSaysWhatItCounts) {
  // The seven end atoms are the four fluorines plus C1, O1 and C3; the one astray is O1, listed
  // before C2. The two groups are too far apart to bond, so they remain separate fragments.
  const std::string report = qualityreport(orderquality(structure(bf4("2B134") + chain("1O23"))));
  EXPECT_NE(report.find("  end atoms away from the atom they hang on: 1 of 7\n"), std::string::npos) << report;
  // C2 with C1, O1 and C3 is a star too.
  EXPECT_NE(report.find("  stars not started at their centre: 2 of 2\n"), std::string::npos) << report;
  // Held stars add the bracket to the line. The report above has none, and there the line ends
  // right after the total.
  const std::string held = qualityreport(orderquality(structure("SAME F1 F2 F3 F4 F5\n" + bf4("2B134"))));
  EXPECT_NE(held.find("  stars not started at their centre: 0 of 1 (and 1 more in units held in input order)\n"),
            std::string::npos)
      << held;
}

}  // namespace
