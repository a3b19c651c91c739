// The key above the panels: the title, the counts, the element colours and what the marks mean.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/structure.hpp"
#include "picture/fragmentpanel.hpp"
#include "picture/panellayout.hpp"
#include "picture/svgtext.hpp"

struct KeyItem {
  enum class Kind { element, bond, part, held, place, link, ramp } kind = Kind::bond;
  std::string text;     // the words beside the mark (the symbol for an element)
  int32_t element = 0;  // an element's number
  float width = 0;
};

struct Legend {
  std::string title, summary;
  std::vector<KeyItem> items;  // only those the picture shows
  Layout itemlayout;           // the items in rows, below the summary
  Extent extent;
};

// The key for these panels, its items in rows up to `rowwidth` or as wide as its own text; a
// simplified panel brings the ramp of written places, for fragments of more than
// `mostlabelled` atoms. `elements`: the numbers of the elements shown.
Legend planlegend(const SortedStructure& structure, const std::vector<Panel>& panels,
                  const std::vector<int32_t>& elements, const std::string& title, int32_t mostlabelled, float rowwidth);

void drawlegend(SvgOut& svg, const Legend& legend, Place corner);

// The definitions the legend's marks refer to (the ramp as a gradient), for the document's head.
void appendlegenddefinitions(SvgOut& svg);
