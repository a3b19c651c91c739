// One fragment's panel: planned first (the drawing in the panel's own coordinates and its
// size), so that the panels can be laid out, then drawn at its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/structure.hpp"
#include "picture/bonding.hpp"
#include "picture/labelplace.hpp"
#include "picture/panellayout.hpp"
#include "picture/svgtext.hpp"

struct Panel {
  int32_t fragment = 0;
  bool simplified = false;      // too many atoms to label: marks coloured by written place
  std::string title, subtitle;  // the caption, as plain text
  // By member of the fragment (written order):
  std::vector<Point> at;
  std::vector<float> radius;
  std::vector<int32_t> element;      // its number, for the element's colour
  std::vector<int32_t> place;        // written place among the non-hydrogen atoms from 1; 0: hydrogen
  std::vector<std::optional<LabelPlace>> labels;  // none in a simplified panel; a label left out
  size_t leftout = 0;                             // labels left out where atoms crowd
  std::vector<int32_t> backtofront;  // members, the farthest from the viewer first
  int32_t places = 0;                // non-hydrogen atoms
  Extent extent;
};

// A panel drawn at its own scale, with what drawing it smaller starts from: planning it for
// several widths then draws it at its own scale once. Fragments of more than `mostlabelled`
// atoms get a simplified panel.
struct PanelDraft {
  Panel panel;
  std::vector<Point> flat;  // the members as projected, before scaling
  float scale = 0.0f;
};
PanelDraft draftpanel(const SortedStructure& structure, const Bonding& bonding, int32_t fragment, int32_t mostlabelled);
// The draft, drawn smaller while it is wider than `widest`, down to a least scale.
Panel fitpanel(const PanelDraft& draft, const SortedStructure& structure, const Bonding& bonding, float widest);

// The label of member `i`, `atom`, as the panel writes it.
LabelText labeltext(const Panel& panel, const StructureAtom& atom, size_t i);

// The panel with its top left corner at `corner`.
void drawpanel(SvgOut& svg, const SortedStructure& structure, const Bonding& bonding, const Panel& panel, Place corner);
