// A panel: a caption on top, below it the fragment seen along its thinnest direction. Held
// units lie under the bonds, the bonds under the atoms, the labels over everything.
#include "picture/fragmentpanel.hpp"

#include <gemmi/elem.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "picture/elementcolours.hpp"
#include "picture/orderramp.hpp"
#include "picture/projection.hpp"
#include "picture/spacing.hpp"
#include "picture/svgtext.hpp"

namespace {

constexpr float kDetailedScale = 40.0f;  // px per Å: a C-C bond is 60 px
constexpr float kSimpleScale = 14.0f;
// A drawing too wide for its place shrinks, but not below this, in a few tries.
constexpr float kSmallestScale = 4.0f;
constexpr int32_t kShrinkTries = 3;
constexpr float kSpare = 1.0f;  // px aimed under the width, against rounding
// Å between an atom and its nearest neighbour in a flat organic fragment, about; and how far
// a crowded drawing may be enlarged towards it.
constexpr float kFlatSpacing = 1.3f;
constexpr float kMostEnlargement = 1.6f;
constexpr float kPadding = 12.0f;
constexpr float kTitleSize = 14.0f;
constexpr float kSubtitleSize = 11.0f;
constexpr float kBoldWidening = 1.1f;
constexpr float kCaptionHeight = 44.0f;
constexpr float kLabelSize = 11.0f;
constexpr float kHydrogenLabelSize = 8.5f;
// Marks: hydrogens small, the others a little larger for larger atoms.
constexpr float kHydrogenRadius = 4.5f;
constexpr float kRadiusBase = 4.0f;
constexpr float kRadiusPerCovalent = 4.5f;
constexpr float kSmallestRadius = 7.0f;
constexpr float kLargestRadius = 12.0f;
constexpr float kSimpleRadius = 3.5f;
constexpr float kSimpleHydrogenRadius = 1.8f;
constexpr float kHeldMargin = 4.0f;
// Atoms closer than this in the view (Å) hide each other; the tilts tried then, in degrees
// down and aside, smallest first.
constexpr float kHiding = 0.3f;
constexpr std::array<std::pair<double, double>, 8> kTilts{std::pair{15.0, 0.0}, {-15.0, 0.0}, {0.0, 15.0},
                                                          {0.0, -15.0},         {30.0, 0.0},  {-30.0, 0.0},
                                                          {0.0, 30.0},          {0.0, -30.0}};
constexpr std::string_view kSimpleHydrogenColour = "#d0d0d0";
constexpr const char* kMiddleDot = " \xC2\xB7 ";

struct Box {
  float left = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::max();
  float right = std::numeric_limits<float>::lowest(), bottom = std::numeric_limits<float>::lowest();
  void add(float x0, float y0, float x1, float y1) {
    left = std::min(left, x0), top = std::min(top, y0);
    right = std::max(right, x1), bottom = std::max(bottom, y1);
  }
  bool empty() const { return left > right; }
};

const StructureAtom& atomof(const SortedStructure& structure, int32_t atom) {
  return structure.atoms[static_cast<size_t>(atom)];
}

float markradius(const StructureAtom& atom, int32_t element, bool simplified) {
  if (simplified) return atom.hydrogen ? kSimpleHydrogenRadius : kSimpleRadius;
  if (atom.hydrogen) return kHydrogenRadius;
  const float covalent = gemmi::Element(static_cast<gemmi::El>(element)).covalent_r();
  return std::clamp(kRadiusBase + kRadiusPerCovalent * covalent, kSmallestRadius, kLargestRadius);
}

// The start atom, or the first atom written when the record names none of this fragment.
int32_t startof(const SortedStructure& structure, const Bonding& bonding, int32_t fragment) {
  const int32_t start = structure.fragments[static_cast<size_t>(fragment)].start;
  const bool known =
      start >= 0 && static_cast<size_t>(start) < structure.atoms.size() && bonding.fragmentof(start) == fragment;
  return known ? start : bonding.members(fragment).front();
}

// The plane of the non-hydrogen atoms; of all atoms when fewer than three define none.
View planeview(const SortedStructure& structure, const std::vector<int32_t>& members, int32_t start) {
  std::vector<Position> plane;
  for (const int32_t atom : members) {
    if (!atomof(structure, atom).hydrogen) plane.push_back(atomof(structure, atom).position);
  }
  if (plane.size() < 3) {
    plane.clear();
    for (const int32_t atom : members) plane.push_back(atomof(structure, atom).position);
  }
  return thinnestview(plane, atomof(structure, start).position);
}

size_t hiddenatoms(const View& view, const SortedStructure& structure, const std::vector<int32_t>& members) {
  std::vector<Point> flat;
  flat.reserve(members.size());
  for (const int32_t atom : members) {
    const Flat f = flatten(view, atomof(structure, atom).position);
    flat.push_back({f.x, f.y});
  }
  return closepairs(flat, kHiding);
}

// Along the plane's normal, a mirror plane of the fragment hides the atoms on one side behind
// those on the other (the two hydrogens of a CH2 group, say). A labelled drawing is then turned a
// little, by the smallest tilt that hides fewest atoms.
View viewof(const SortedStructure& structure, const std::vector<int32_t>& members, int32_t start, bool simplified) {
  const View plane = planeview(structure, members, start);
  if (simplified) return plane;
  View best = plane;
  size_t fewest = hiddenatoms(plane, structure, members);
  for (const auto& [down, aside] : kTilts) {
    if (fewest == 0) break;
    const View turned = tilted(plane, down, aside);
    const size_t hidden = hiddenatoms(turned, structure, members);
    if (hidden < fewest) best = turned, fewest = hidden;
  }
  return best;
}

std::string plural(size_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

void caption(Panel& panel, const SortedStructure& structure, const Bonding& bonding) {
  const StructureFragment& fragment = structure.fragments[static_cast<size_t>(panel.fragment)];
  const auto& members = bonding.members(panel.fragment);
  panel.title = "Fragment " + std::to_string(panel.fragment + 1);
  panel.subtitle = plural(members.size(), "atom");
  if (!members.empty()) {
    panel.subtitle += kMiddleDot + ("start " + atomof(structure, startof(structure, bonding, panel.fragment)).label);
  }
  panel.subtitle += kMiddleDot;
  panel.subtitle += fragment.polymer ? "polymer" : "discrete";
  if (panel.simplified) panel.subtitle += kMiddleDot + std::string("no labels");
}

// A labelled drawing of atoms that crowd in the view, as a globular fragment's do, is
// enlarged until they stand about as far apart as a flat fragment's.
float scaleof(const Panel& panel, const SortedStructure& structure, const std::vector<int32_t>& members) {
  if (panel.simplified) return kSimpleScale;
  std::vector<Point> heavy;
  for (size_t i = 0; i < members.size(); ++i) {
    if (!atomof(structure, members[i]).hydrogen) heavy.push_back(panel.at[i]);
  }
  const float spacing = medianspacing(heavy);
  if (!(spacing > 0.0f)) return kDetailedScale;
  return kDetailedScale * std::clamp(kFlatSpacing / spacing, 1.0f, kMostEnlargement);
}

void numberplaces(Panel& panel, const SortedStructure& structure, const std::vector<int32_t>& members) {
  panel.place.assign(members.size(), 0);
  for (size_t i = 0; i < members.size(); ++i) {
    if (!atomof(structure, members[i]).hydrogen) panel.place[i] = ++panel.places;
  }
}

void placelabels(Panel& panel, const SortedStructure& structure, const Bonding& bonding,
                 const std::vector<int32_t>& members) {
  // Every atom's partners in the panel, one atom's after another's, in one array.
  std::vector<Point> partners;
  std::vector<size_t> first(members.size() + 1, 0);
  for (size_t i = 0; i < members.size(); ++i) {
    first[i] = partners.size();
    for (const int32_t partner : bonding.partners(members[i])) {
      if (bonding.fragmentof(partner) != panel.fragment) continue;
      partners.push_back(panel.at[static_cast<size_t>(bonding.indexof(partner))]);
    }
  }
  first[members.size()] = partners.size();
  std::vector<LabelledAtom> atoms(members.size());
  for (size_t i = 0; i < members.size(); ++i) {
    const StructureAtom& atom = atomof(structure, members[i]);
    const std::span<const Point> own(partners.data() + first[i], first[i + 1] - first[i]);
    atoms[i] = {panel.at[i], panel.radius[i], labeltext(panel, atom, i), own, atom.hydrogen};
  }
  panel.labels = placelabels(atoms);
  panel.leftout = std::count(panel.labels.begin(), panel.labels.end(), std::nullopt);
}

Box contentbox(const Panel& panel, const SortedStructure& structure, const std::vector<int32_t>& members) {
  Box box;
  for (size_t i = 0; i < members.size(); ++i) {
    const float reach = panel.radius[i] + kHeldMargin;
    box.add(panel.at[i].x - reach, panel.at[i].y - reach, panel.at[i].x + reach, panel.at[i].y + reach);
    if (panel.labels.empty() || !panel.labels[i]) continue;
    const Rect label = labelbox(*panel.labels[i], labeltext(panel, atomof(structure, members[i]), i));
    box.add(label.left, label.top, label.right, label.bottom);
  }
  return box;
}

// Moves the drawing below the caption, centred under it when the caption is wider.
void fit(Panel& panel, const Box& box) {
  const float captionwidth =
      std::max(textwidth(panel.title, kTitleSize) * kBoldWidening, textwidth(panel.subtitle, kSubtitleSize));
  const float contentwidth = box.empty() ? 0 : box.right - box.left;
  const float contentheight = box.empty() ? 0 : box.bottom - box.top;
  panel.extent.width = std::max(contentwidth, captionwidth) + 2 * kPadding;
  panel.extent.height = kCaptionHeight + contentheight + 2 * kPadding;
  if (box.empty()) return;
  const float dx = kPadding + (panel.extent.width - 2 * kPadding - contentwidth) / 2 - box.left;
  const float dy = kPadding + kCaptionHeight - box.top;
  for (Point& p : panel.at) p.x += dx, p.y += dy;
  for (std::optional<LabelPlace>& label : panel.labels) {
    if (label) label->at.x += dx, label->at.y += dy;
  }
}

// The drawing at `scale` px per Å, from positions in Å: the marks, the labels, the panel's size.
void drawatscale(Panel& panel, const SortedStructure& structure, const Bonding& bonding, const std::vector<Point>& flat,
                 float scale) {
  const auto& members = bonding.members(panel.fragment);
  for (size_t i = 0; i < flat.size(); ++i) panel.at[i] = {flat[i].x * scale, flat[i].y * scale};
  if (!panel.simplified) placelabels(panel, structure, bonding, members);
  fit(panel, contentbox(panel, structure, members));
}

float xspan(const std::vector<Point>& points) {
  const auto [left, right] =
      std::minmax_element(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
  return right->x - left->x;
}

void point(SvgOut& svg, std::string_view x, std::string_view y, Point p, Place corner) {
  svg.attribute(x, corner.x + p.x).attribute(y, corner.y + p.y);
}

void drawcaption(SvgOut& svg, const Panel& panel, Place corner) {
  svg << "<rect class=\"panel\"";
  point(svg, "x", "y", {}, corner);
  svg.attribute("width", panel.extent.width).attribute("height", panel.extent.height) << "/>\n<text class=\"title\"";
  point(svg, "x", "y", {kPadding, kPadding + kTitleSize}, corner);
  svg << '>';
  svg.escaped(panel.title) << "</text>\n<text class=\"subtitle\"";
  point(svg, "x", "y", {kPadding, kPadding + kTitleSize + kSubtitleSize + 6}, corner);
  svg << '>';
  svg.escaped(panel.subtitle) << "</text>\n";
}

void drawheld(SvgOut& svg, const SortedStructure& structure, const Bonding& bonding, const Panel& panel, Place corner) {
  for (const int32_t h : bonding.heldin(panel.fragment)) {
    const HeldUnit& unit = structure.held[static_cast<size_t>(h)];
    svg << "<g class=\"held\"><title>";
    svg.escaped(unit.what + ", line " + std::to_string(unit.line) + ", " + plural(unit.atoms.size(), "atom"));
    svg << "</title>";
    for (const int32_t atom : unit.atoms) {
      const bool here =
          atom >= 0 && static_cast<size_t>(atom) < structure.atoms.size() && bonding.fragmentof(atom) == panel.fragment;
      if (!here) continue;
      if (atomof(structure, atom).hydrogen) continue;  // marked through the atoms they ride on
      const auto i = static_cast<size_t>(bonding.indexof(atom));
      svg << "<circle";
      point(svg, "cx", "cy", panel.at[i], corner);
      svg.attribute("r", panel.radius[i] + kHeldMargin) << "/>";
    }
    svg << "</g>\n";
  }
}

// How a bond is drawn: bits of hydrogen, disorder and link to another copy.
constexpr uint8_t kHydrogenBond = 1, kPartBond = 2, kLinkBond = 4, kBondStyles = 8;
constexpr std::array<std::string_view, kBondStyles> kBondClasses{"",     "h",      "part",      "h part",
                                                                 "link", "h link", "part link", "h part link"};

uint8_t bondstyle(const SortedStructure& structure, const StructureBond& bond) {
  const StructureAtom& a = atomof(structure, bond.a);
  const StructureAtom& b = atomof(structure, bond.b);
  return static_cast<uint8_t>(((a.hydrogen || b.hydrogen) ? kHydrogenBond : 0) |
                              ((a.part != 0 || b.part != 0) ? kPartBond : 0) |
                              (islink(structure, bond) ? kLinkBond : 0));
}

// The bonds of one style share a path, each bond one straight subpath "M x1 y1 L x2 y2": still
// one line a bond, in far less text than a line element each.
void drawbonds(SvgOut& svg, const SortedStructure& structure, const Bonding& bonding, const Panel& panel,
               Place corner) {
  const std::vector<int32_t>& bonds = bonding.bondsin(panel.fragment);
  std::vector<uint8_t> styles(bonds.size());
  for (size_t i = 0; i < bonds.size(); ++i) {
    styles[i] = bondstyle(structure, structure.bonds[static_cast<size_t>(bonds[i])]);
  }
  svg << "<g class=\"bonds\">\n";
  for (uint8_t style = 0; style < kBondStyles; ++style) {
    bool opened = false;
    for (size_t i = 0; i < bonds.size(); ++i) {
      if (styles[i] != style) continue;
      if (!opened) {
        svg << "<path";
        if (style != 0) svg.attribute("class", kBondClasses[style]);
        svg << " d=\"";
        opened = true;
      }
      const StructureBond& bond = structure.bonds[static_cast<size_t>(bonds[i])];
      const Point a = panel.at[static_cast<size_t>(bonding.indexof(bond.a))];
      const Point b = panel.at[static_cast<size_t>(bonding.indexof(bond.b))];
      svg << 'M';
      svg.number(corner.x + a.x) << ' ';
      svg.number(corner.y + a.y) << 'L';
      svg.number(corner.x + b.x) << ' ';
      svg.number(corner.y + b.y);
    }
    if (opened) svg << "\"/>\n";
  }
  svg << "</g>\n";
}

// A labelled panel colours by element through the style sheet; a simplified one by written place.
void fill(SvgOut& svg, const Panel& panel, const StructureAtom& atom, size_t i) {
  if (!panel.simplified) {
    svg << " class=\"e";
    svg.integer(panel.element[i]) << (atom.part != 0 ? " part\"" : "\"");
    return;
  }
  if (atom.part != 0) svg << " class=\"part\"";
  if (atom.hydrogen) {
    svg.attribute("fill", kSimpleHydrogenColour);
    return;
  }
  const float last = static_cast<float>(std::max(panel.places - 1, 1));
  svg.attribute("fill", rampcolour(static_cast<float>(panel.place[i] - 1) / last));
}

void drawatoms(SvgOut& svg, const SortedStructure& structure, const Bonding& bonding, const Panel& panel,
               Place corner) {
  const auto& members = bonding.members(panel.fragment);
  svg << "<g class=\"atoms\">\n";
  for (const int32_t i : panel.backtofront) {
    const auto index = static_cast<size_t>(i);
    svg << "<circle";
    point(svg, "cx", "cy", panel.at[index], corner);
    svg.attribute("r", panel.radius[index]);
    fill(svg, panel, atomof(structure, members[index]), index);
    svg << "/>\n";
  }
  svg << "</g>\n";
}

// Start is the default anchor; hydrogens' labels are smaller.
std::string_view labelclass(bool hydrogen, std::string_view anchor) {
  if (anchor == "start") return hydrogen ? "h" : "";
  if (anchor == "end") return hydrogen ? "h end" : "end";
  return hydrogen ? "h middle" : "middle";
}

void drawlabels(SvgOut& svg, const SortedStructure& structure, const Bonding& bonding, const Panel& panel,
                Place corner) {
  if (panel.labels.empty()) return;
  const auto& members = bonding.members(panel.fragment);
  svg << "<g class=\"labels\">\n";
  for (size_t i = 0; i < panel.labels.size(); ++i) {
    if (!panel.labels[i]) continue;
    const StructureAtom& atom = atomof(structure, members[i]);
    svg << "<text";
    point(svg, "x", "y", panel.labels[i]->at, corner);
    const std::string_view classes = labelclass(atom.hydrogen, panel.labels[i]->anchor);
    if (!classes.empty()) svg << " class=\"" << classes << '"';
    svg << '>';
    svg.escaped(atom.label);
    if (panel.place[i] > 0) {
      svg << "<tspan";
      svg.attribute("dy", -kPlaceRise) << '>';
      svg.integer(panel.place[i]) << "</tspan>";
    }
    svg << "</text>\n";
  }
  svg << "</g>\n";
}

}  // namespace

LabelText labeltext(const Panel& panel, const StructureAtom& atom, size_t i) {
  return {atom.label, panel.place[i], atom.hydrogen ? kHydrogenLabelSize : kLabelSize};
}

PanelDraft draftpanel(const SortedStructure& structure, const Bonding& bonding, int32_t fragment, int32_t mostlabelled) {
  PanelDraft draft;
  Panel& panel = draft.panel;
  panel.fragment = fragment;
  const auto& members = bonding.members(fragment);
  panel.simplified = members.size() > static_cast<size_t>(std::max(mostlabelled, 0));
  caption(panel, structure, bonding);
  numberplaces(panel, structure, members);
  if (members.empty()) {
    fit(panel, Box{});
    return draft;
  }
  const View view = viewof(structure, members, startof(structure, bonding, fragment), panel.simplified);
  std::vector<float> depth;
  depth.reserve(members.size());
  panel.at.reserve(members.size());
  panel.element.reserve(members.size());
  panel.radius.reserve(members.size());
  for (const int32_t atom : members) {
    const Flat flat = flatten(view, atomof(structure, atom).position);
    panel.at.push_back({flat.x, -flat.y});
    panel.element.push_back(elementnumber(atomof(structure, atom).element));
    panel.radius.push_back(markradius(atomof(structure, atom), panel.element.back(), panel.simplified));
    depth.push_back(flat.depth);
  }
  panel.backtofront.resize(members.size());
  for (size_t i = 0; i < members.size(); ++i) panel.backtofront[i] = static_cast<int32_t>(i);
  std::stable_sort(panel.backtofront.begin(), panel.backtofront.end(),
                   [&](int32_t a, int32_t b) { return depth[static_cast<size_t>(a)] < depth[static_cast<size_t>(b)]; });
  draft.flat = panel.at;
  draft.scale = scaleof(panel, structure, members);
  drawatscale(panel, structure, bonding, draft.flat, draft.scale);
  return draft;
}

Panel fitpanel(const PanelDraft& draft, const SortedStructure& structure, const Bonding& bonding, float widest) {
  Panel panel = draft.panel;
  if (draft.flat.empty()) return panel;
  // The labels and the caption keep their size: the drawing alone shrinks, so a second try
  // (or a third, as labels move) brings it under `widest`.
  float scale = draft.scale;
  for (int32_t tries = 0; tries < kShrinkTries && panel.extent.width > widest; ++tries) {
    const float span = xspan(panel.at);
    const float room = widest - kSpare - (panel.extent.width - span);
    if (!(span > 0.0f) || !(room > 0.0f)) break;
    scale = std::max(scale * room / span, kSmallestScale);
    drawatscale(panel, structure, bonding, draft.flat, scale);
  }
  return panel;
}

void drawpanel(SvgOut& svg, const SortedStructure& structure, const Bonding& bonding, const Panel& panel,
               Place corner) {
  svg << (panel.simplified ? "<g class=\"fragment simple\"" : "<g class=\"fragment\"") << " id=\"fragment-";
  svg.integer(panel.fragment + 1) << "\">\n";
  drawcaption(svg, panel, corner);
  drawheld(svg, structure, bonding, panel, corner);
  drawbonds(svg, structure, bonding, panel, corner);
  drawatoms(svg, structure, bonding, panel, corner);
  drawlabels(svg, structure, bonding, panel, corner);
  svg << "</g>\n";
}
