// Each item is a small mark drawn with the same classes as the panels, and its words.
#include "picture/legend.hpp"

#include <algorithm>
#include <string_view>

#include "picture/bonding.hpp"
#include "picture/elementcolours.hpp"
#include "picture/orderramp.hpp"
#include "picture/svgtext.hpp"

namespace {

constexpr float kTitleSize = 16.0f;
constexpr float kTextSize = 12.0f;
// Text is measured from its characters and size alone, so the title's measured width is stretched
// by a tenth to allow for heavier strokes: 200 becomes 220.
constexpr float kBoldWidening = 1.1f;
constexpr float kSummaryTop = 24.0f;
// Measured from the legend's corner. The summary's baseline stands at 24 + 12 = 36, so 8 px remain
// below it for descenders before the first row.
constexpr float kItemsTop = 44.0f;
constexpr float kItemHeight = 20.0f;
constexpr float kItemGap = 18.0f;
constexpr float kRowGap = 4.0f;
constexpr float kMarkWidth = 28.0f;  // the room for the mark before the words
constexpr float kRampWidth = 90.0f;
constexpr float kSwatchRadius = 6.0f;
constexpr int32_t kRampStops = 5;
constexpr int32_t kNoElement = 0;
constexpr int32_t kHydrogen = 1;
constexpr int32_t kCarbon = 6;

using Kind = KeyItem::Kind;

std::string plural(size_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Carbon, hydrogen, then the others alphabetically, as in a formula; unknown ones last.
std::vector<int32_t> formulaorder(std::vector<int32_t> elements) {
  // Ranks come before symbols, so elements 8, 1, 0, 6 come out as 6, 1, 8, 0.
  const auto rank = [](int32_t element) {
    return element == kCarbon ? 0 : element == kHydrogen ? 1 : element == kNoElement ? 3 : 2;
  };
  std::sort(elements.begin(), elements.end(), [&](int32_t a, int32_t b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    // The number settles equal symbols, so the result doesn't depend on the order of the input,
    // which std::sort would not preserve for ties.
    return elementsymbol(a) < elementsymbol(b) || (elementsymbol(a) == elementsymbol(b) && a < b);
  });
  return elements;
}

// Each item is made in its place in the list: a temporary moved in from a literal makes g++ 12
// warn of a copy beyond the temporary (-Warray-bounds), though none happens.
std::vector<KeyItem> itemsof(const SortedStructure& structure, const std::vector<Panel>& panels,
                             const std::vector<int32_t>& elements, int32_t mostlabelled) {
  // Elements go in before every other kind, and `itemrows` relies on this. Apart from the plain
  // bond, which is listed even for a structure without bonds, a mark gets an entry only when its
  // condition holds.
  std::vector<KeyItem> items;
  for (const int32_t element : formulaorder(elements)) {
    items.emplace_back(Kind::element, std::string(elementsymbol(element)), element);
  }
  items.emplace_back(Kind::bond, "bond");
  const bool parts =
      std::any_of(structure.atoms.begin(), structure.atoms.end(), [](const StructureAtom& a) { return a.part != 0; });
  if (parts) items.emplace_back(Kind::part, "disorder part (PART not 0)");
  if (!structure.held.empty()) items.emplace_back(Kind::held, "held in its order by an instruction");
  // A labelled panel holding nothing but hydrogens has no written places, so it doesn't call for
  // this entry.
  const bool labelled =
      std::any_of(panels.begin(), panels.end(), [](const Panel& p) { return !p.simplified && p.places > 0; });
  if (labelled) items.emplace_back(Kind::place, "written place among the fragment's non-hydrogen atoms");
  const bool links = std::any_of(structure.bonds.begin(), structure.bonds.end(),
                                 [&](const StructureBond& bond) { return islink(structure, bond); });
  if (links) items.emplace_back(Kind::link, "bond to another copy of the fragment");
  const bool simplified = std::any_of(panels.begin(), panels.end(), [](const Panel& p) { return p.simplified; });
  if (simplified) {
    items.emplace_back(Kind::ramp, "first to last written (fragments of more than " + std::to_string(mostlabelled) + " atoms)");
  }
  // The room reserved for the mark must match the offset `drawlegend` gives the words, or
  // neighbouring items would run into each other.
  for (KeyItem& item : items) {
    item.width = (item.kind == Kind::ramp ? kRampWidth : kMarkWidth) + textwidth(item.text, kTextSize);
  }
  return items;
}

// The element colours in rows of their own, the marks in rows below them.
Layout itemrows(const std::vector<KeyItem>& items, float rowwidth) {
  std::vector<Extent> elements, marks;
  for (const KeyItem& item : items) {
    (item.kind == Kind::element ? elements : marks).push_back({item.width, kItemHeight});
  }
  // Both groups are laid out from their own origin, then the marks' places are appended after the
  // elements'. Place i therefore belongs to item i only while all elements precede all marks in
  // `items`.
  Layout rows = flowlayout(elements, rowwidth, kItemGap);
  const Layout below = flowlayout(marks, rowwidth, kItemGap);
  // One element row 20 high puts the marks at 24; with no elements they start at 0, without a gap.
  const float top = elements.empty() ? 0 : rows.extent.height + kRowGap;
  for (const Place& place : below.places) rows.places.push_back({place.x, top + place.y});
  rows.extent = {std::max(rows.extent.width, below.extent.width), top + below.extent.height};
  return rows;
}

// `y` is the baseline, not the top. Only `words` is escaped; `classes` goes into the attribute as
// it is, so it must be a plain class name.
void text(SvgOut& svg, std::string_view classes, float x, float y, const std::string& words) {
  svg << "<text class=\"" << classes << '"';
  svg.attribute("x", x).attribute("y", y) << '>';
  svg.escaped(words) << "</text>\n";
}

// A bond as the panels draw it, in a group of the panels' class so it takes their style.
void bond(SvgOut& svg, std::string_view classes, float x, float y) {
  // The path runs from x by a relative horizontal step of 28 - 6 = 22, leaving 6 px before the
  // words. With empty `classes` the path gets no class of its own.
  svg << "<g class=\"bonds\"><path";
  if (!classes.empty()) svg.attribute("class", classes);
  svg << " d=\"M";
  svg.number(x) << ' ';
  svg.number(y) << 'h';
  svg.number(kMarkWidth - 6) << "\"/></g>\n";
}

// No fill is written: the colour has to come from the style for the class, such as "e6" for
// carbon.
void atom(SvgOut& svg, float x, float y, float r, int32_t element) {
  svg << "<g class=\"atoms\"><circle";
  svg.attribute("cx", x).attribute("cy", y).attribute("r", r) << " class=\"e";
  svg.integer(element) << "\"/></g>\n";
}

// The mark of one item, in the box from (x, y) to the words.
void drawmark(SvgOut& svg, const KeyItem& item, float x, float y) {
  const float middle = y + kItemHeight / 2;
  switch (item.kind) {
    case Kind::element:
      atom(svg, x + kSwatchRadius + 2, middle, kSwatchRadius, item.element);
      return;
    case Kind::bond:
      bond(svg, "", x, middle);
      return;
    case Kind::part:
      bond(svg, "part", x, middle);
      return;
    case Kind::link:
      bond(svg, "link", x, middle);
      return;
    case Kind::held:
      // The ring is written first so that the atom is painted over it. Its radius of 10 fills the
      // 20 px row exactly and spans x + 1 to x + 21, within the mark's room.
      svg << "<g class=\"held\"><circle";
      svg.attribute("cx", x + 11).attribute("cy", middle).attribute("r", kSwatchRadius + 4) << "/></g>\n";
      atom(svg, x + 11, middle, kSwatchRadius, kCarbon);
      return;
    case Kind::place:
      svg << "<g class=\"labels\"><text";
      svg.attribute("x", x).attribute("y", middle + 4) << ">C<tspan dy=\"-4\">1</tspan></text></g>\n";
      return;
    case Kind::ramp:
      // The fill refers to the gradient by id, so the picture must also contain what
      // `appendlegenddefinitions` writes. The bar is 82 wide, leaving 8 px before the words.
      svg << "<rect class=\"ramp\"";
      svg.attribute("x", x).attribute("y", middle - 5).attribute("width", kRampWidth - 8);
      svg << " height=\"10\" fill=\"url(#ramp)\"/>\n";
      return;
  }
}

}  // namespace

// Settles all wording, sizes and places without drawing, so the extent is known before
// `drawlegend` is given a corner. Item places are relative to the top of the item rows, not to the
// legend's corner.
Legend planlegend(const SortedStructure& structure, const std::vector<Panel>& panels,
                  const std::vector<int32_t>& elements, const std::string& title, int32_t mostlabelled,
                  float rowwidth) {
  Legend legend;
  legend.title = title.empty() ? "fragsort" : title;
  // The escaped bytes are a middle dot in UTF-8; the space after them also ends the hex escape.
  legend.summary = plural(structure.atoms.size(), "atom") + " \xC2\xB7 " + plural(structure.bonds.size(), "bond") +
                   " \xC2\xB7 " + plural(panels.size(), "fragment") +
                   ", in the order written: left to right, top to bottom";
  size_t leftout = 0;
  for (const Panel& panel : panels) leftout += panel.leftout;
  if (leftout > 0) legend.summary += "; " + plural(leftout, "label") + " left out where atoms crowd";
  legend.items = itemsof(structure, panels, elements, mostlabelled);
  // Measured only once the summary is complete, since the note on left out labels lengthens it.
  const float textwide =
      std::max(textwidth(legend.title, kTitleSize) * kBoldWidening, textwidth(legend.summary, kTextSize));
  // Rows may use the full width the text takes anyway: with `rowwidth` 300 and text 420 wide,
  // items wrap at 420.
  legend.itemlayout = itemrows(legend.items, std::max(rowwidth, textwide));
  legend.extent.width = std::max(textwide, legend.itemlayout.extent.width);
  legend.extent.height = kItemsTop + legend.itemlayout.extent.height;
  return legend;
}

void drawlegend(SvgOut& svg, const Legend& legend, Place corner) {
  svg << "<g class=\"legend\">\n";
  text(svg, "heading", corner.x, corner.y + kTitleSize, legend.title);
  text(svg, "summary", corner.x, corner.y + kSummaryTop + kTextSize, legend.summary);
  for (size_t i = 0; i < legend.items.size(); ++i) {
    const KeyItem& item = legend.items[i];
    const float x = corner.x + legend.itemlayout.places[i].x;
    const float y = corner.y + kItemsTop + legend.itemlayout.places[i].y;
    drawmark(svg, item, x, y);
    // A swatch ends at x + 14, well short of the 28 px room, so an element's words move 10 px left
    // to x + 18. The item's width still counts those 10 px, which widens the gap after it.
    const float words = x + (item.kind == Kind::ramp ? kRampWidth : kMarkWidth) - (item.kind == Kind::element ? 10 : 0);
    text(svg, "keytext", words, y + kItemHeight / 2 + 4, item.text);
  }
  svg << "</g>\n";
}

void appendlegenddefinitions(SvgOut& svg) {
  svg << "<defs><linearGradient id=\"ramp\">";
  for (int32_t s = 0; s < kRampStops; ++s) {
    // Five stops give t = 0, 0.25, 0.5, 0.75 and 1, written as 0% to 100%; the viewer blends
    // between them. The divisor requires at least two stops.
    const float t = static_cast<float>(s) / static_cast<float>(kRampStops - 1);
    svg << "<stop offset=\"";
    svg.number(t * 100) << "%\"";
    svg.attribute("stop-color", rampcolour(t)) << "/>";
  }
  svg << "</linearGradient></defs>\n";
}
