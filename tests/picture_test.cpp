// The picture's parts (escaping, numbers, the view, the layout, labels, colours) and the whole
// document drawn from small records, friendly and hostile.
#include "picture/picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "picture/elementcolours.hpp"
#include "picture/labelplace.hpp"
#include "picture/orderramp.hpp"
#include "picture/panellayout.hpp"
#include "picture/projection.hpp"
#include "picture/spacing.hpp"
#include "picture/svgtext.hpp"
#include "picture/xmltext.hpp"
#include "support/svgcheck.hpp"

namespace {

// The search resumes one byte after the start of a hit, not after its end, so matches that overlap
// count separately: "aa" is found twice in "aaa".
size_t occurrences(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

struct TextCase {
  std::string in, out;
};

TEST(Picture, TextIsEscapedAndBytesNoXmlMayHoldAreReplaced) {
  const std::vector<TextCase> cases{
      {"C1", "C1"},
      {"<&'>\"", "&lt;&amp;&apos;&gt;&quot;"},
      {"C\x01"
       "1\x7F",
       "C?1?"},
      {"O1\xE2\x80\xB2", "O1\xE2\x80\xB2"},  // a prime, well-formed UTF-8
      {"N\xE9"
       "1",
       "N?1"},                                   // Latin-1 é
      {"\xC0\xAF", "??"},                        // an overlong '/'
      {"\xED\xA0\x80", "???"},                   // a surrogate
      {"\xEF\xBF\xBF", "???"},                   // U+FFFF
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // beyond the BMP
      {"\xF4\x90\x80\x80", "????"},              // beyond U+10FFFF
      {"\xE2\x80", "??"},                        // cut short
  };
  for (const TextCase& c : cases) EXPECT_EQ(xmltext(c.in), c.out) << c.in;
}

TEST(Picture, NumbersAreWholePixelsAndAlwaysNumbers) {
  // Halves round away from zero (12.5 to 13, -2.5 to -3), a value that rounds to zero loses its
  // sign, sizes stop at a thousand million either way, and NaN and infinity come out as 0, since
  // an SVG attribute can hold neither.
  const std::vector<std::pair<float, std::string>> cases{{0.0f, "0"},
                                                         {-0.0f, "0"},
                                                         {-0.4f, "0"},
                                                         {12.5f, "13"},
                                                         {-2.5f, "-3"},
                                                         {-3.49f, "-3"},
                                                         {1e12f, "1000000000"},
                                                         {-1e12f, "-1000000000"},
                                                         {std::numeric_limits<float>::quiet_NaN(), "0"},
                                                         {std::numeric_limits<float>::infinity(), "0"}};
  for (const auto& [value, text] : cases) {
    std::string out;
    appendnumber(out, value);
    EXPECT_EQ(out, text) << value;
  }
  // Width grows in step with the number of characters. The middle dot in the next check is two
  // bytes but one character, so it must be as wide as a single letter.
  EXPECT_FLOAT_EQ(textwidth("ab", 10.0f), 2 * textwidth("a", 10.0f));
  EXPECT_FLOAT_EQ(textwidth("\xC2\xB7", 10.0f), textwidth("a", 10.0f));  // characters, not bytes
}

TEST(Picture, TextLeavesInPiecesThatJoinUp) {
  std::vector<std::string> pieces;
  // Each piece is copied into a string within the callback, so the later comparison does not
  // depend on the view outliving the call.
  SvgOut svg([&pieces](std::string_view piece) { pieces.emplace_back(piece); });
  std::string expected;
  for (int i = 0; i < 20000; ++i) {  // some 100 kB of short pieces
    svg << "<circle";
    svg.attribute("cx", static_cast<float>(i)).integer(-i) << '\n';
    expected += "<circle cx=\"" + std::to_string(i) + "\"" + std::to_string(-i) + "\n";
  }
  // Each '&' grows to the five bytes of "&amp;", so this one call has to put out 350000 bytes.
  const std::string label(70000, '&');  // longer than a whole piece once escaped
  svg.escaped(label) << "end";
  for (size_t i = 0; i < label.size(); ++i) expected += "&amp;";
  expected += "end";
  // The pieces are joined after finish(), the last call on the writer, so the comparison takes in
  // whatever is handed over at the very end.
  svg.finish();
  std::string joined;
  for (const std::string& piece : pieces) joined += piece;
  // A plain truth check with the two sizes as its message: EXPECT_EQ would print both long strings
  // in full on a failure.
  EXPECT_TRUE(joined == expected) << joined.size() << " bytes instead of " << expected.size();
  EXPECT_GT(pieces.size(), 2u);
}

// The three directions must be unit vectors at right angles and right-handed, as x cross y gives
// z. In a mirrored frame the cross product would be the opposite of `towards`, and the difference
// would have length 2 instead of 0.
void expectframe(const View& view) {
  EXPECT_NEAR(view.across.length(), 1.0, 1e-9);
  EXPECT_NEAR(view.up.length(), 1.0, 1e-9);
  EXPECT_NEAR(view.across.dot(view.up), 0.0, 1e-9);
  EXPECT_NEAR((view.across.cross(view.up) - view.towards).length(), 0.0, 1e-9);  // no mirror image
}

TEST(Picture, ViewLooksAlongTheNormalOfATiltedPlane) {
  // Already of unit length, as 1 + 4 + 4 = 9. The two directions in the plane come from cross
  // products with it, so they are at right angles to it and to each other.
  const gemmi::Vec3 normal = gemmi::Vec3(1, 2, 2) / 3.0;
  const gemmi::Vec3 longway = normal.cross(gemmi::Vec3(0, 0, 1)).normalized();
  const gemmi::Vec3 shortway = normal.cross(longway);
  std::vector<Position> points;
  // Seven by three points: 8.4 along the long way, 2.4 along the short way and nothing along the
  // normal. Three clearly different extents leave no doubt about which direction is which.
  for (int i = -3; i <= 3; ++i) {
    for (int j = -1; j <= 1; ++j) {
      const gemmi::Vec3 p = gemmi::Vec3(5, -2, 7) + longway * (1.4 * i) + shortway * (1.2 * j);
      points.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    }
  }
  const Position& left = points.back();  // i = 3: on one end of the long way
  const View view = thinnestview(points, left);
  expectframe(view);
  // A plane's normal and its long way have no sign of their own, so these two compare without
  // regard to it. What settles left and right is the point handed to thinnestview, checked below.
  EXPECT_NEAR(std::fabs(view.towards.dot(normal)), 1.0, 1e-5);
  EXPECT_NEAR(std::fabs(view.across.dot(longway)), 1.0, 1e-5);
  // The point lies 3 * 1.4 = 4.2 from the middle along the long way, so on the left its x is about
  // -4.2. Being in the plane through the middle, it has depth 0.
  EXPECT_LT(flatten(view, left).x, -4.0f);
  EXPECT_NEAR(flatten(view, left).depth, 0.0f, 1e-4f);
  // The same points in another order: the same view.
  std::vector<Position> reversed(points.rbegin(), points.rend());
  // Compared with its sign this time: the order of the points may not flip the view to the other
  // side of the plane either.
  const View again = thinnestview(reversed, left);
  EXPECT_NEAR((again.towards - view.towards).length(), 0.0, 1e-6);
}

TEST(Picture, ViewOfALineAPointAndBrokenPoints) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Points that leave the view partly or wholly open: a line has no single thinnest direction,
  // while one point, coinciding points or none at all give no direction. The last set holds a
  // coordinate that is no number.
  const std::vector<std::vector<Position>> cases{
      {{0, 0, 0}, {0, 0, 1.5f}, {0, 0, 3}, {0, 0, 4.5f}},  // a line along z
      {{1, 2, 3}},
      {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
      {},
      {{nan, 0, 0}, {0, 0, 0}, {1.5f, 0, 0}, {0, 1.5f, 0}},
  };
  for (const auto& points : cases) {
    // front() of an empty vector is undefined behaviour, so the empty case passes a default
    // position instead.
    const View view = thinnestview(points, points.empty() ? Position{} : points.front());
    expectframe(view);
    for (const Position& p : points) {
      const Flat flat = flatten(view, p);
      // This holds for the NaN point as well: flattening it has to give finite numbers that can be
      // written.
      EXPECT_TRUE(std::isfinite(flat.x) && std::isfinite(flat.y) && std::isfinite(flat.depth));
    }
  }
  // The last point, at z = 4.5, is the one named for the left. Along the line it must therefore
  // come out with a negative x.
  const View line = thinnestview(cases[0], cases[0][3]);
  EXPECT_NEAR(std::fabs(line.across.z), 1.0, 1e-9);
  EXPECT_LT(flatten(line, cases[0][3]).x, 0.0f);
}

TEST(Picture, TiltedViewsStayViews) {
  const View view = thinnestview(std::vector<Position>{{0, 0, 0}, {1.5f, 0, 0}, {0, 1.2f, 0.3f}}, Position{});
  for (const auto& [down, aside] : std::vector<std::pair<double, double>>{{0, 0}, {15, 0}, {0, -30}, {30, 15}}) {
    const View turned = tilted(view, down, aside);
    expectframe(turned);
    const double degree = std::numbers::pi / 180;
    // Turning by both angles leaves the new line of sight at the product of their cosines to the
    // old one: for 30 and 15 degrees 0.866 * 0.966, about 0.837. The cosine is the same for -30 as
    // for 30, so the check does not tell the sense of a turn.
    EXPECT_NEAR(turned.towards.dot(view.towards), std::cos(down * degree) * std::cos(aside * degree), 1e-9);
  }
  const View same = tilted(view, 0, 0);
  EXPECT_NEAR((same.up - view.up).length() + (same.across - view.across).length(), 0.0, 1e-12);
}

TEST(Picture, PanelsFlowInRowsWithoutOverlapping) {
  const std::vector<Extent> panels{{300, 100}, {300, 200}, {500, 50}, {1500, 80}, {100, 100}, {100, 30}};
  const Layout layout = flowlayout(panels, 1000, 10);
  ASSERT_EQ(layout.places.size(), panels.size());
  // With rows of 1000 and gaps of 10, the third panel would end at 620 + 500 = 1120 and so opens a
  // new row at 210, below the taller of the first two. The one of 1500 fits no row and gets its
  // own at 270; the last two share the row at 270 + 80 + 10 = 360.
  const std::vector<std::pair<float, float>> expected{{0, 0}, {310, 0}, {0, 210}, {0, 270}, {0, 360}, {110, 360}};
  for (size_t i = 0; i < panels.size(); ++i) {
    EXPECT_EQ(layout.places[i].x, expected[i].first) << i;
    EXPECT_EQ(layout.places[i].y, expected[i].second) << i;
  }
  // A panel wider than the row stretches the whole extent to 1500. The height is the last row's
  // top plus its tallest panel, 360 + 100.
  EXPECT_EQ(layout.extent.width, 1500);
  EXPECT_EQ(layout.extent.height, 460);
  EXPECT_EQ(flowlayout({}, 1000, 10).extent.height, 0);
}

// One atom's label, with these bonds and no other atom near.
LabelPlace labelalone(Point atom, std::vector<Point> partners) {
  const std::vector<LabelledAtom> atoms{{atom, 8, {"C1", 1, 11}, partners, false}};
  const auto places = placelabels(atoms);
  // A label that was left out comes back as a default LabelPlace, so the caller's expectations
  // fail rather than an empty optional being read.
  return places.front().value_or(LabelPlace{});
}

TEST(Picture, LabelsStandWhereTheBondsLeaveRoom) {
  const Point atom{100, 100};
  const std::vector<Point> left{{40, 100}}, right{{160, 100}}, both{{40, 100}, {160, 100}};
  // Without bonds the label goes to the right, its text starting beyond the mark's 8 units. A bond
  // to the left leaves that side free, so the same anchor is expected there.
  const LabelPlace alone = labelalone(atom, {});
  EXPECT_EQ(alone.anchor, "start");
  EXPECT_GT(alone.at.x, atom.x + 8);
  EXPECT_EQ(labelalone(atom, left).anchor, "start");
  // With the bond on the right the label moves to the left, and the anchor "end" makes the text
  // finish, not begin, at the given point.
  const LabelPlace opposite = labelalone(atom, right);
  EXPECT_EQ(opposite.anchor, "end");
  EXPECT_LT(opposite.at.x, atom.x - 8);
  const LabelPlace between = labelalone(atom, both);
  EXPECT_EQ(between.anchor, "middle");
  EXPECT_LT(between.at.y, atom.y - 8);  // above: y grows downwards
}

// Atoms that fall on one another in the view: each label takes another free side, the heavy
// atoms' first, and where none is left the label is left out rather than piled on another.
TEST(Picture, LabelsOfCrowdedAtomsNeverOverlap) {
  std::vector<LabelledAtom> atoms;
  // Forty atoms alternate between two spots one unit apart, every third a hydrogen with a smaller
  // label, so nearly every label competes for the same room.
  for (int32_t i = 0; i < 40; ++i) {
    const bool hydrogen = i % 3 == 2;
    atoms.push_back({{100.0f + static_cast<float>(i % 2), 100}, 8, {hydrogen ? "H10A" : "C10", i + 1, hydrogen ? 8.5f : 11.0f},
                     {}, hydrogen});
  }
  const auto places = placelabels(atoms);
  ASSERT_EQ(places.size(), atoms.size());
  std::vector<Rect> boxes;
  for (size_t i = 0; i < places.size(); ++i) {
    // The box is computed from the very label that was handed to placelabels, so the overlap check
    // uses the same text and size.
    if (places[i]) boxes.push_back(labelbox(*places[i], atoms[i].label));
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].overlaps(boxes[j])) << i << " " << j;
  }
  // The lower bound keeps the overlap check meaningful: leaving out every label would pass it too.
  EXPECT_GE(boxes.size(), 8u);
  EXPECT_LT(boxes.size(), atoms.size());  // 40 labels do not fit round one spot
  // The first two atoms are no hydrogens and come first in the list, so their labels must find a
  // place.
  EXPECT_TRUE(std::all_of(places.begin(), places.begin() + 2, [](const auto& place) { return place.has_value(); }));
}

TEST(Picture, ElementColoursRampAndSpacing) {
  const auto colour = [](const char* symbol) { return elementcolour(elementnumber(symbol)); };
  EXPECT_EQ(colour("C"), "#909090");
  // Chlorine is found by "Cl" and by "CL", as the case of the second letter does not count. An
  // unknown or empty symbol and a number outside the table share one fallback colour, which must
  // differ from carbon's.
  EXPECT_EQ(colour("Cl"), "#1FF01F");
  EXPECT_EQ(colour("CL"), "#1FF01F");
  EXPECT_EQ(colour("H"), "#FFFFFF");
  EXPECT_EQ(colour("Lr"), "#C70066");
  EXPECT_NE(colour("D"), colour("H"));
  EXPECT_EQ(colour(""), colour("Xx"));
  EXPECT_NE(colour(""), colour("C"));
  EXPECT_EQ(elementcolour(-5), colour(""));
  EXPECT_EQ(elementcolour(500), colour(""));
  EXPECT_EQ(elementsymbol(elementnumber("CL")), "Cl");
  EXPECT_EQ(elementsymbol(0), "?");
  EXPECT_EQ(elementsymbol(500), "?");
  // Beyond 1 the ramp stays at its last colour, and NaN falls back to its first, so a broken
  // position still gives a valid colour.
  EXPECT_EQ(rampcolour(0), "#440154");
  EXPECT_EQ(rampcolour(1), "#fde725");
  EXPECT_EQ(rampcolour(2), "#fde725");
  EXPECT_EQ(rampcolour(std::numeric_limits<float>::quiet_NaN()), "#440154");
  const std::vector<Point> grid{{0, 0}, {2, 0}, {4, 0}, {0, 2}, {2, 2}, {4, 2}};
  // In this grid of three by two each point has its nearest neighbour 2 away. Two points at (0, 0)
  // and (3, 4) are 5 apart, and a single point has no neighbour and gives 0.
  EXPECT_FLOAT_EQ(medianspacing(grid), 2.0f);
  EXPECT_FLOAT_EQ(medianspacing(std::vector<Point>{{0, 0}, {3, 4}}), 5.0f);
  EXPECT_EQ(medianspacing(std::vector<Point>{{1, 1}}), 0.0f);
  // Four pairs along the rows and three along the columns are 2 apart; the diagonals, about 2.83,
  // are too long. At a limit of exactly 2 none counts, so a pair has to be closer than the limit.
  EXPECT_EQ(closepairs(grid, 2.5f), 7u);
  EXPECT_EQ(closepairs(grid, 2.0f), 0u);
  // Points that coincide count as pairs too: one pair at distance 0 and two at 0.1 make 3.
  EXPECT_EQ(closepairs(std::vector<Point>{{1, 1}, {1, 1}, {1, 1.1f}}, 0.3f), 3u);
}

// Name and label are the same here, and the hydrogen flag follows from the element "H" alone, so a
// test sets both through one argument.
StructureAtom atom(const std::string& name, const std::string& element, Position at, int32_t part = 0) {
  StructureAtom a;
  a.name = a.label = name;
  a.element = element;
  a.position = at;
  a.part = part;
  a.hydrogen = element == "H";
  return a;
}

// A chain C1-C2-O3 with a hydrogen and a disordered atom, a lone atom with a name full of
// markup, a held unit and a bond to another copy.
SortedStructure smallrecord() {
  SortedStructure s;
  s.atoms = {
      atom("C1", "C", {0, 0, 0}),        atom("C2", "C", {1.5f, 0, 0}),           atom("O3", "O", {2.2f, 1.2f, 0}),
      atom("H1", "H", {-0.5f, 0.9f, 0}), atom("C4", "C", {2.2f, -1.3f, 0.1f}, 1), atom("X<&'>\"", "", {9, 9, 9})};
  // Bonds name atoms by index and carry their own length. The last says 3.1 where C1 and O3 stand
  // about 2.5 apart as listed; the other four agree closely with the positions.
  s.bonds = {{0, 1, 1.5f}, {1, 2, 1.39f}, {0, 3, 1.03f}, {1, 4, 1.47f}, {0, 2, 3.1f}};  // the last: to a copy
  StructureFragment chain;
  // The written order, as indices: C1, H1, C2, O3, C4. Place numbers follow this order and pass
  // over the hydrogen, so C2 is 2 although it stands third.
  chain.atoms = {0, 3, 1, 2, 4};
  chain.start = 0;
  chain.polymer = true;
  StructureFragment lone;
  lone.atoms = {5};
  lone.start = 5;
  s.fragments = {chain, lone};
  s.held = {HeldUnit{9, "AFIX 66", {1, 2, 4}}};
  return s;
}

// The panels' part of a document, behind the legend.
std::string panelsof(const std::string& svg) { return svg.substr(svg.find("<g class=\"fragment")); }

// The atom marks: the circles in the atoms' groups (held units have circles of their own).
size_t atommarks(const std::string& panels) {
  // Each group is cut at the first "</g>" behind its start, which holds as long as no group is
  // nested among the atom marks.
  size_t count = 0;
  for (size_t at = panels.find("<g class=\"atoms\">"); at != std::string::npos;
       at = panels.find("<g class=\"atoms\">", at + 1)) {
    count += occurrences(panels.substr(at, panels.find("</g>", at) - at), "<circle cx=");
  }
  return count;
}

TEST(Picture, SmallRecordDrawsEveryAtomAndBondOnce) {
  const SortedStructure record = smallrecord();
  PictureOptions options;
  options.title = "in <1>.res";
  const std::string svg = drawpicture(record, options);
  EXPECT_EQ(svg, drawpicture(record, options));  // the same bytes every time
  std::string pieces;
  // The overload with a callback must hand over the same bytes in pieces as the other returns in
  // one string.
  drawpicture(record, options, [&pieces](std::string_view piece) { pieces += piece; });
  EXPECT_EQ(pieces, svg);
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  const std::string panels = panelsof(svg);
  EXPECT_EQ(atommarks(panels), 6u);
  EXPECT_EQ(occurrences(panels, "<g class=\"fragment\""), 2u);
  EXPECT_EQ(occurrences(panels, "class=\"e6 part\"/>"), 1u);
  // One subpath a bond, in paths by style: C1-C2 plain, C1-H1 hydrogen, C2-C4 disordered, C1-O3
  // to another copy.
  EXPECT_EQ(occurrences(panels, "M"), 5u);
  // The plain bonds C1-C2 and C2-O3 share the one path without a class. With one bond in each of
  // the three styled paths that makes the five "M" counted above, a count that works because no
  // name or title in these panels holds a capital M.
  EXPECT_EQ(occurrences(panels, "<path d=\"M"), 1u);
  for (const char* style : {"h", "part", "link"}) {
    EXPECT_EQ(occurrences(panels, "<path class=\"" + std::string(style) + "\" d=\"M"), 1u) << style;
  }
  // The lone atom has place number 1 like C1: the numbers start again in each fragment.
  EXPECT_NE(panels.find(">X&lt;&amp;&apos;&gt;&quot;<tspan dy=\"-4\">1</tspan></text>"), std::string::npos);
  EXPECT_NE(svg.find("<title>in &lt;1&gt;.res</title>"), std::string::npos);
  EXPECT_NE(svg.find("<title>AFIX 66, line 9, 3 atoms</title>"), std::string::npos);
  EXPECT_NE(svg.find(">5 atoms \xC2\xB7 start C1 \xC2\xB7 polymer<"), std::string::npos);
  EXPECT_NE(svg.find(">1 atom \xC2\xB7 start X&lt;&amp;&apos;&gt;&quot; \xC2\xB7 discrete<"), std::string::npos);
  // Written places: C1 1, C2 2, O3 3, C4 4; the hydrogen has none.
  EXPECT_NE(panels.find(">O3<tspan dy=\"-4\">3</tspan>"), std::string::npos);
  EXPECT_NE(panels.find(">H1</text>"), std::string::npos);
  EXPECT_NE(svg.find("bond to another copy"), std::string::npos);
  EXPECT_NE(svg.find("disorder part"), std::string::npos);
  // No panel is coloured by written order here, so the legend must not show the ramp.
  EXPECT_EQ(svg.find("fill=\"url(#ramp)\""), std::string::npos);
  const Scratch scratch;
  scratch.put("small.svg", svg);
  const SvgCheck check = checksvg(scratch, "small.svg");
  ASSERT_EQ(check.status, 0) << check.report;
  EXPECT_EQ(check.count("atoms"), 6);
  EXPECT_EQ(check.count("bonds"), 5);
  EXPECT_EQ(check.count("labels"), 6);
  EXPECT_EQ(check.count("overlaps"), 0);
  EXPECT_EQ(check.count("outside"), 0);
  EXPECT_GT(check.share("inked"), 0.01);
}

TEST(Picture, LargeFragmentsAreDrawnWithoutLabels) {
  PictureOptions options;
  // The chain has five atoms and goes over this limit; the lone atom's panel stays below it and
  // keeps its label. One picture thus shows both ways of drawing.
  options.mostlabelled = 4;
  const std::string svg = drawpicture(smallrecord(), options);
  const std::string panels = panelsof(svg);
  EXPECT_EQ(occurrences(panels, "<g class=\"fragment simple\""), 1u);
  EXPECT_EQ(atommarks(panels), 6u);
  EXPECT_EQ(occurrences(panels, "<g class=\"labels\">"), 1u);  // only the lone atom's panel
  EXPECT_EQ(occurrences(panels, "<text x="), 1u);
  EXPECT_NE(svg.find("fill=\"url(#ramp)\""), std::string::npos);
  // Coloured from the first written non-hydrogen atom to the last; the hydrogen grey.
  EXPECT_EQ(occurrences(panels, "fill=\"#440154\""), 1u);
  EXPECT_EQ(occurrences(panels, "fill=\"#fde725\""), 1u);
  EXPECT_EQ(occurrences(panels, "fill=\"#d0d0d0\""), 1u);
  EXPECT_NE(svg.find("more than 4 atoms"), std::string::npos);
}

// The centres of the circles of one element class, as "cx cy".
std::vector<std::string> centres(const std::string& panels, const std::string& element) {
  std::vector<std::string> found;
  const std::string tail = " class=\"" + element + "\"/>";
  // Works backwards from the class, which ends the element: the nearest circle start before it
  // belongs to the same mark. The 12 is the length of the text up to the opening quote of cx, and
  // cutting at " r=" leaves both coordinates with the markup between them, enough to compare two
  // marks.
  for (size_t at = panels.find(tail); at != std::string::npos; at = panels.find(tail, at + 1)) {
    const size_t start = panels.rfind("<circle cx=\"", at) + 12;
    const std::string circle = panels.substr(start, at - start);
    found.push_back(circle.substr(0, circle.find(" r=")));
  }
  return found;
}

TEST(Picture, AtomsOnBothSidesOfAMirrorPlaneDoNotHideEachOther) {
  // CH2Cl2: the hydrogens stand above and below the plane of Cl-C-Cl, so that a view along its
  // normal would put one exactly behind the other.
  SortedStructure record;
  // The hydrogens differ in the sign of z alone, so seen along z both fall on x = 0, y = -0.6.
  record.atoms = {atom("C1", "C", {0, 0, 0}), atom("CL1", "Cl", {1.45f, 1.0f, 0}), atom("CL2", "Cl", {-1.45f, 1.0f, 0}),
                  atom("H1", "H", {0, -0.6f, 0.8f}), atom("H2", "H", {0, -0.6f, -0.8f})};
  record.bonds = {{0, 1, 1.76f}, {0, 2, 1.76f}, {0, 3, 1.0f}, {0, 4, 1.0f}};
  StructureFragment fragment;
  fragment.atoms = {1, 0, 2, 3, 4};
  fragment.start = 1;
  record.fragments = {fragment};
  const std::vector<std::string> hydrogens = centres(panelsof(drawpicture(record)), "e1");
  ASSERT_EQ(hydrogens.size(), 2u);
  // The centres are compared as written text, so the view has to part the hydrogens by enough to
  // survive the rounding of the numbers.
  EXPECT_NE(hydrogens[0], hydrogens[1]);
}

TEST(Picture, HostileRecordsStillGiveADocument) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float huge = std::numeric_limits<float>::max();
  SortedStructure record = smallrecord();
  record.atoms[1].position = {nan, 0, 0};
  // The largest float: a difference of two such coordinates or a square of one overflows to
  // infinity in float arithmetic.
  record.atoms[2].position = {huge, -huge, huge};
  // The record has atoms 0 to 5. The indices added from here on lie below or above that range, in
  // bonds, fragment members, a fragment's start and a held unit, and drawing must pass over them
  // without reading outside the list.
  record.bonds.push_back({-1, 2, 1.0f});
  record.bonds.push_back({0, 99, 1.0f});
  record.fragments[0].atoms.push_back(77);
  record.fragments[0].atoms.push_back(-3);
  record.fragments[1].atoms.push_back(0);  // already in the first fragment
  record.fragments[1].start = 1000;
  record.fragments.push_back(StructureFragment{});  // empty
  record.held.push_back(HeldUnit{1, "SAME", {-1, 3, 500}});
  const Scratch scratch;
  scratch.put("hostile.svg", drawpicture(record));
  scratch.put("empty.svg", drawpicture(SortedStructure{}));
  for (const std::string name : {"hostile.svg", "empty.svg"}) {
    const SvgCheck check = checksvg(scratch, name);
    EXPECT_EQ(check.status, 0) << name << "\n" << check.report;
    EXPECT_EQ(check.count("overlaps"), 0) << name;
  }
  // Six marks for six atoms: the strange indices add none, the atom listed in two fragments is
  // drawn once, and those with broken positions still appear.
  EXPECT_EQ(checksvg(scratch, "hostile.svg").count("atoms"), 6);
  EXPECT_EQ(checksvg(scratch, "empty.svg").count("panels"), 0);
}

}  // namespace
