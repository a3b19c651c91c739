// Each item is a small mark drawn with the same classes as the panels, and its words.
#include "picture/legend.hpp"

#include <algorithm>
#include <set>
#include <string_view>

#include "picture/bonding.hpp"
#include "picture/elementcolours.hpp"
#include "picture/orderramp.hpp"
#include "picture/svgtext.hpp"
#include "picture/xmltext.hpp"

namespace {

constexpr float kTitleSize = 16.0f;
constexpr float kTextSize = 12.0f;
constexpr float kBoldWidening = 1.1f;
constexpr float kSummaryTop = 24.0f;
constexpr float kItemsTop = 44.0f;
constexpr float kItemHeight = 20.0f;
constexpr float kItemGap = 18.0f;
constexpr float kRowGap = 4.0f;
constexpr float kMarkWidth = 28.0f;   // the room for the mark before the words
constexpr float kRampWidth = 90.0f;
constexpr float kSwatchRadius = 6.0f;
constexpr int32_t kRampStops = 5;

using Kind = KeyItem::Kind;

std::string plural(size_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Carbon, hydrogen, then the others alphabetically, as in a formula; unknown ones last.
std::vector<std::string> elementsshown(const SortedStructure& structure) {
  std::set<std::string> present;
  for (const StructureAtom& atom : structure.atoms) present.insert(atom.element);
  std::vector<std::string> ordered;
  for (const char* first : {"C", "H"}) {
    if (present.erase(first) > 0) ordered.emplace_back(first);
  }
  const bool unknown = present.erase("") > 0;
  ordered.insert(ordered.end(), present.begin(), present.end());
  if (unknown) ordered.emplace_back();
  return ordered;
}

std::vector<KeyItem> itemsof(const SortedStructure& structure, const std::vector<Panel>& panels, int32_t mostlabelled) {
  std::vector<KeyItem> items;
  for (const std::string& symbol : elementsshown(structure)) {
    items.push_back({Kind::element, symbol.empty() ? "?" : symbol, std::string(elementcolour(symbol))});
  }
  items.push_back({Kind::bond, "bond", {}});
  const bool parts = std::any_of(structure.atoms.begin(), structure.atoms.end(), [](const StructureAtom& a) { return a.part != 0; });
  if (parts) items.push_back({Kind::part, "disorder part (PART not 0)", {}});
  if (!structure.held.empty()) items.push_back({Kind::held, "held in its order by an instruction", {}});
  const bool labelled = std::any_of(panels.begin(), panels.end(), [](const Panel& p) { return !p.simplified && p.places > 0; });
  if (labelled) items.push_back({Kind::place, "written place among the fragment's non-hydrogen atoms", {}});
  const bool links = std::any_of(structure.bonds.begin(), structure.bonds.end(),
                                 [&](const StructureBond& bond) { return islink(structure, bond); });
  if (links) items.push_back({Kind::link, "bond to another copy of the fragment", {}});
  const bool simplified = std::any_of(panels.begin(), panels.end(), [](const Panel& p) { return p.simplified; });
  if (simplified) {
    items.push_back({Kind::ramp, "first to last written (fragments of more than " + std::to_string(mostlabelled) + " atoms)", {}});
  }
  for (KeyItem& item : items) {
    item.width = (item.kind == Kind::ramp ? kRampWidth : kMarkWidth) + textwidth(item.text, kTextSize);
  }
  return items;
}

// The element colours in rows of their own, the marks in rows below them.
Layout itemrows(const std::vector<KeyItem>& items, float rowwidth) {
  std::vector<Extent> elements, marks;
  for (const KeyItem& item : items) (item.kind == Kind::element ? elements : marks).push_back({item.width, kItemHeight});
  Layout rows = flowlayout(elements, rowwidth, kItemGap);
  const Layout below = flowlayout(marks, rowwidth, kItemGap);
  const float top = elements.empty() ? 0 : rows.extent.height + kRowGap;
  for (const Place& place : below.places) rows.places.push_back({place.x, top + place.y});
  rows.extent = {std::max(rows.extent.width, below.extent.width), top + below.extent.height};
  return rows;
}

void appendtext(std::string& out, const char* classes, float x, float y, const std::string& text) {
  out += "<text class=\"";
  out += classes;
  out += '"';
  appendattribute(out, "x", x);
  appendattribute(out, "y", y);
  out += '>';
  appendxmltext(out, text);
  out += "</text>\n";
}

void appendline(std::string& out, const char* classes, float x1, float y, float x2) {
  out += "<line class=\"";
  out += classes;
  out += '"';
  appendattribute(out, "x1", x1);
  appendattribute(out, "y1", y);
  appendattribute(out, "x2", x2);
  appendattribute(out, "y2", y);
  out += "/>\n";
}

void appendcircle(std::string& out, std::string_view classes, float x, float y, float r, const std::string& fill) {
  out += "<circle";
  if (!classes.empty()) appendattribute(out, "class", classes);
  appendattribute(out, "cx", x);
  appendattribute(out, "cy", y);
  appendattribute(out, "r", r);
  if (!fill.empty()) appendattribute(out, "fill", fill);
  out += "/>\n";
}

// The mark of one item, in the box from (x, y) to the words.
void drawmark(std::string& out, const KeyItem& item, float x, float y) {
  const float middle = y + kItemHeight / 2;
  switch (item.kind) {
    case Kind::element: appendcircle(out, "key atom", x + kSwatchRadius + 2, middle, kSwatchRadius, item.colour); return;
    case Kind::bond: appendline(out, "key bond", x, middle, x + kMarkWidth - 6); return;
    case Kind::part:
      appendline(out, "key bond part", x, middle, x + kMarkWidth - 6);
      return;
    case Kind::held:
      out += "<g class=\"held key\">";
      appendcircle(out, "", x + 11, middle, 10, "");
      out += "</g>\n";
      appendcircle(out, "key atom", x + 11, middle, kSwatchRadius, std::string(elementcolour("C")));
      return;
    case Kind::place:
      out += "<text class=\"key label\"";
      appendattribute(out, "x", x);
      appendattribute(out, "y", middle + 4);
      out += ">C<tspan class=\"place\" dy=\"-4.0\">1</tspan></text>\n";
      return;
    case Kind::link: appendline(out, "key bond link", x, middle, x + kMarkWidth - 6); return;
    case Kind::ramp:
      out += "<rect class=\"key ramp\"";
      appendattribute(out, "x", x);
      appendattribute(out, "y", middle - 5);
      appendattribute(out, "width", kRampWidth - 8);
      out += " height=\"10.0\" fill=\"url(#ramp)\"/>\n";
      return;
  }
}

}  // namespace

Legend planlegend(const SortedStructure& structure, const std::vector<Panel>& panels, const std::string& title,
                  int32_t mostlabelled, float rowwidth) {
  Legend legend;
  legend.title = title.empty() ? "fragsort" : title;
  legend.summary = plural(structure.atoms.size(), "atom") + " \xC2\xB7 " + plural(structure.bonds.size(), "bond") +
                   " \xC2\xB7 " + plural(panels.size(), "fragment") +
                   ", in the order written: left to right, top to bottom";
  legend.items = itemsof(structure, panels, mostlabelled);
  legend.itemlayout = itemrows(legend.items, rowwidth);
  legend.extent.width = std::max({textwidth(legend.title, kTitleSize) * kBoldWidening,
                                  textwidth(legend.summary, kTextSize), legend.itemlayout.extent.width});
  legend.extent.height = kItemsTop + legend.itemlayout.extent.height;
  return legend;
}

void drawlegend(std::string& out, const Legend& legend, Place corner) {
  out += "<g class=\"legend\">\n";
  appendtext(out, "heading", corner.x, corner.y + kTitleSize, legend.title);
  appendtext(out, "summary", corner.x, corner.y + kSummaryTop + kTextSize, legend.summary);
  for (size_t i = 0; i < legend.items.size(); ++i) {
    const KeyItem& item = legend.items[i];
    const float x = corner.x + legend.itemlayout.places[i].x;
    const float y = corner.y + kItemsTop + legend.itemlayout.places[i].y;
    drawmark(out, item, x, y);
    const float words = x + (item.kind == Kind::ramp ? kRampWidth : kMarkWidth) - (item.kind == Kind::element ? 10 : 0);
    appendtext(out, "keytext", words, y + kItemHeight / 2 + 4, item.text);
  }
  out += "</g>\n";
}

void appendlegenddefinitions(std::string& out) {
  out += "<defs><linearGradient id=\"ramp\">";
  for (int32_t s = 0; s < kRampStops; ++s) {
    const float t = static_cast<float>(s) / static_cast<float>(kRampStops - 1);
    out += "<stop";
    appendattribute(out, "offset", t);
    appendattribute(out, "stop-color", rampcolour(t));
    out += "/>";
  }
  out += "</linearGradient></defs>\n";
}
