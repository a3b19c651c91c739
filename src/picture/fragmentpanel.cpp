// A panel: a caption on top, below it the fragment seen along its thinnest direction. Held
// units lie under the bonds, the bonds under the atoms, the labels over everything.
#include "picture/fragmentpanel.hpp"

#include <gemmi/elem.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "picture/elementcolours.hpp"
#include "picture/orderramp.hpp"
#include "picture/projection.hpp"
#include "picture/spacing.hpp"
#include "picture/svgtext.hpp"
#include "picture/xmltext.hpp"

namespace {

constexpr float kDetailedScale = 40.0f;  // px per Å: a C-C bond is 60 px
constexpr float kSimpleScale = 14.0f;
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
constexpr float kPlaceSize = 8.0f;
constexpr float kPlaceRise = 4.0f;
// Marks: hydrogens small, the others a little larger for larger atoms.
constexpr float kHydrogenRadius = 4.5f;
constexpr float kRadiusBase = 4.0f;
constexpr float kRadiusPerCovalent = 4.5f;
constexpr float kSmallestRadius = 7.0f;
constexpr float kLargestRadius = 12.0f;
constexpr float kSimpleRadius = 3.5f;
constexpr float kSimpleHydrogenRadius = 1.8f;
constexpr float kHeldMargin = 4.0f;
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

float markradius(const StructureAtom& atom, bool simplified) {
  if (simplified) return atom.hydrogen ? kSimpleHydrogenRadius : kSimpleRadius;
  if (atom.hydrogen) return kHydrogenRadius;
  const float covalent = gemmi::Element(atom.element).covalent_r();
  return std::clamp(kRadiusBase + kRadiusPerCovalent * covalent, kSmallestRadius, kLargestRadius);
}

// The start atom, or the first atom written when the record names none of this fragment.
int32_t startof(const SortedStructure& structure, const Bonding& bonding, int32_t fragment) {
  const int32_t start = structure.fragments[static_cast<size_t>(fragment)].start;
  const bool known = start >= 0 && static_cast<size_t>(start) < structure.atoms.size() && bonding.fragmentof(start) == fragment;
  return known ? start : bonding.members(fragment).front();
}

// The plane of the non-hydrogen atoms; of all atoms when fewer than three define none.
View viewof(const SortedStructure& structure, const std::vector<int32_t>& members, int32_t start) {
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

std::string plural(size_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

void caption(Panel& panel, const SortedStructure& structure, const Bonding& bonding) {
  const StructureFragment& fragment = structure.fragments[static_cast<size_t>(panel.fragment)];
  const auto& members = bonding.members(panel.fragment);
  panel.title = "Fragment " + std::to_string(panel.fragment + 1);
  panel.subtitle = plural(members.size(), "atom");
  if (!members.empty()) panel.subtitle += kMiddleDot + ("start " + atomof(structure, startof(structure, bonding, panel.fragment)).label);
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
  std::vector<Point> partners;
  for (size_t i = 0; i < members.size(); ++i) {
    partners.clear();
    for (const int32_t partner : bonding.partners(members[i])) {
      if (bonding.fragmentof(partner) == panel.fragment) partners.push_back(panel.at[static_cast<size_t>(bonding.indexof(partner))]);
    }
    const float size = atomof(structure, members[i]).hydrogen ? kHydrogenLabelSize : kLabelSize;
    panel.labels.push_back(placelabel(panel.at[i], panel.radius[i], partners, size));
  }
}

std::string placetext(int32_t place) { return place > 0 ? std::to_string(place) : std::string(); }

void addlabel(Box& box, const LabelPlace& label, const std::string& text, int32_t place, float size) {
  const float width = textwidth(text, size) + textwidth(placetext(place), kPlaceSize);
  const float left = label.anchor == "start" ? label.at.x : label.anchor == "end" ? label.at.x - width : label.at.x - width / 2;
  box.add(left, label.at.y - size - kPlaceRise, left + width, label.at.y + size / 4);
}

Box contentbox(const Panel& panel, const SortedStructure& structure, const std::vector<int32_t>& members) {
  Box box;
  for (size_t i = 0; i < members.size(); ++i) {
    const float reach = panel.radius[i] + kHeldMargin;
    box.add(panel.at[i].x - reach, panel.at[i].y - reach, panel.at[i].x + reach, panel.at[i].y + reach);
    if (panel.labels.empty()) continue;
    const StructureAtom& atom = atomof(structure, members[i]);
    addlabel(box, panel.labels[i], atom.label, panel.place[i], atom.hydrogen ? kHydrogenLabelSize : kLabelSize);
  }
  return box;
}

// Moves the drawing below the caption, centred under it when the caption is wider.
void fit(Panel& panel, const Box& box) {
  const float captionwidth = std::max(textwidth(panel.title, kTitleSize) * kBoldWidening, textwidth(panel.subtitle, kSubtitleSize));
  const float contentwidth = box.empty() ? 0 : box.right - box.left;
  const float contentheight = box.empty() ? 0 : box.bottom - box.top;
  panel.extent.width = std::max(contentwidth, captionwidth) + 2 * kPadding;
  panel.extent.height = kCaptionHeight + contentheight + 2 * kPadding;
  if (box.empty()) return;
  const float dx = kPadding + (panel.extent.width - 2 * kPadding - contentwidth) / 2 - box.left;
  const float dy = kPadding + kCaptionHeight - box.top;
  for (Point& p : panel.at) p.x += dx, p.y += dy;
  for (LabelPlace& label : panel.labels) label.at.x += dx, label.at.y += dy;
}

void appendpoint(std::string& out, const char* x, const char* y, Point p, Place corner) {
  appendattribute(out, x, corner.x + p.x);
  appendattribute(out, y, corner.y + p.y);
}

void drawcaption(std::string& out, const Panel& panel, Place corner) {
  out += "<rect class=\"panel\"";
  appendpoint(out, "x", "y", {}, corner);
  appendattribute(out, "width", panel.extent.width);
  appendattribute(out, "height", panel.extent.height);
  out += "/>\n<text class=\"title\"";
  appendpoint(out, "x", "y", {kPadding, kPadding + kTitleSize}, corner);
  out += '>';
  appendxmltext(out, panel.title);
  out += "</text>\n<text class=\"subtitle\"";
  appendpoint(out, "x", "y", {kPadding, kPadding + kTitleSize + kSubtitleSize + 6}, corner);
  out += '>';
  appendxmltext(out, panel.subtitle);
  out += "</text>\n";
}

void drawheld(std::string& out, const SortedStructure& structure, const Bonding& bonding, const Panel& panel,
              Place corner) {
  for (const int32_t h : bonding.heldin(panel.fragment)) {
    const HeldUnit& unit = structure.held[static_cast<size_t>(h)];
    out += "<g class=\"held\"><title>";
    appendxmltext(out, unit.what + ", line " + std::to_string(unit.line) + ", " + plural(unit.atoms.size(), "atom"));
    out += "</title>";
    for (const int32_t atom : unit.atoms) {
      if (atom < 0 || static_cast<size_t>(atom) >= structure.atoms.size() || bonding.fragmentof(atom) != panel.fragment) continue;
      if (atomof(structure, atom).hydrogen) continue;  // marked through the atoms they ride on
      const auto i = static_cast<size_t>(bonding.indexof(atom));
      out += "<circle";
      appendpoint(out, "cx", "cy", panel.at[i], corner);
      appendattribute(out, "r", panel.radius[i] + kHeldMargin);
      out += "/>";
    }
    out += "</g>\n";
  }
}

std::string bondclass(const SortedStructure& structure, const StructureBond& bond) {
  const StructureAtom& a = atomof(structure, bond.a);
  const StructureAtom& b = atomof(structure, bond.b);
  std::string classes = "bond";
  if (a.hydrogen || b.hydrogen) classes += " h";
  if (a.part != 0 || b.part != 0) classes += " part";
  if (islink(structure, bond)) classes += " link";
  return classes;
}

void drawbonds(std::string& out, const SortedStructure& structure, const Bonding& bonding, const Panel& panel,
               Place corner) {
  for (const int32_t b : bonding.bondsin(panel.fragment)) {
    const StructureBond& bond = structure.bonds[static_cast<size_t>(b)];
    out += "<line";
    appendattribute(out, "class", bondclass(structure, bond));
    appendpoint(out, "x1", "y1", panel.at[static_cast<size_t>(bonding.indexof(bond.a))], corner);
    appendpoint(out, "x2", "y2", panel.at[static_cast<size_t>(bonding.indexof(bond.b))], corner);
    out += "/>\n";
  }
}

std::string fillof(const Panel& panel, const StructureAtom& atom, size_t i) {
  if (!panel.simplified) return std::string(elementcolour(atom.element));
  if (atom.hydrogen) return std::string(kSimpleHydrogenColour);
  const float last = static_cast<float>(std::max(panel.places - 1, 1));
  return rampcolour(static_cast<float>(panel.place[i] - 1) / last);
}

void drawatoms(std::string& out, const SortedStructure& structure, const Bonding& bonding, const Panel& panel,
               Place corner) {
  const auto& members = bonding.members(panel.fragment);
  for (const int32_t i : panel.backtofront) {
    const auto index = static_cast<size_t>(i);
    const StructureAtom& atom = atomof(structure, members[index]);
    out += "<circle class=\"atom";
    if (atom.hydrogen) out += " h";
    if (atom.part != 0) out += " part";
    out += '"';
    appendpoint(out, "cx", "cy", panel.at[index], corner);
    appendattribute(out, "r", panel.radius[index]);
    appendattribute(out, "fill", fillof(panel, atom, index));
    if (!panel.simplified) {
      out += "/>\n";
      continue;
    }
    out += "><title>";
    appendxmltext(out, atom.label);
    if (panel.place[index] > 0) out += " (" + placetext(panel.place[index]) + ")";
    out += "</title></circle>\n";
  }
}

void drawlabels(std::string& out, const SortedStructure& structure, const Bonding& bonding, const Panel& panel,
                Place corner) {
  const auto& members = bonding.members(panel.fragment);
  for (size_t i = 0; i < panel.labels.size(); ++i) {
    const StructureAtom& atom = atomof(structure, members[i]);
    out += atom.hydrogen ? "<text class=\"label h\"" : "<text class=\"label\"";
    appendpoint(out, "x", "y", panel.labels[i].at, corner);
    if (panel.labels[i].anchor != "start") appendattribute(out, "text-anchor", panel.labels[i].anchor);
    out += '>';
    appendxmltext(out, atom.label);
    if (panel.place[i] > 0) {
      out += "<tspan class=\"place\"";
      appendattribute(out, "dy", -kPlaceRise);
      out += '>' + placetext(panel.place[i]) + "</tspan>";
    }
    out += "</text>\n";
  }
}

}  // namespace

Panel planpanel(const SortedStructure& structure, const Bonding& bonding, int32_t fragment, int32_t mostlabelled) {
  Panel panel;
  panel.fragment = fragment;
  const auto& members = bonding.members(fragment);
  panel.simplified = members.size() > static_cast<size_t>(std::max(mostlabelled, 0));
  caption(panel, structure, bonding);
  numberplaces(panel, structure, members);
  if (members.empty()) {
    fit(panel, Box{});
    return panel;
  }
  const View view = viewof(structure, members, startof(structure, bonding, fragment));
  std::vector<float> depth;
  for (const int32_t atom : members) {
    const Flat flat = flatten(view, atomof(structure, atom).position);
    panel.at.push_back({flat.x, -flat.y});
    panel.radius.push_back(markradius(atomof(structure, atom), panel.simplified));
    depth.push_back(flat.depth);
  }
  const float scale = scaleof(panel, structure, members);
  for (Point& p : panel.at) p.x *= scale, p.y *= scale;
  panel.backtofront.resize(members.size());
  for (size_t i = 0; i < members.size(); ++i) panel.backtofront[i] = static_cast<int32_t>(i);
  std::stable_sort(panel.backtofront.begin(), panel.backtofront.end(),
                   [&](int32_t a, int32_t b) { return depth[static_cast<size_t>(a)] < depth[static_cast<size_t>(b)]; });
  if (!panel.simplified) placelabels(panel, structure, bonding, members);
  fit(panel, contentbox(panel, structure, members));
  return panel;
}

void drawpanel(std::string& out, const SortedStructure& structure, const Bonding& bonding, const Panel& panel,
               Place corner) {
  out += panel.simplified ? "<g class=\"fragment simple\"" : "<g class=\"fragment\"";
  out += " id=\"fragment-" + std::to_string(panel.fragment + 1) + "\">\n";
  drawcaption(out, panel, corner);
  drawheld(out, structure, bonding, panel, corner);
  drawbonds(out, structure, bonding, panel, corner);
  drawatoms(out, structure, bonding, panel, corner);
  drawlabels(out, structure, bonding, panel, corner);
  out += "</g>\n";
}
