// The document: a head with the style sheet, the legend on top, then the panels in rows.
#include "picture/picture.hpp"

#include <algorithm>
#include <vector>

#include "picture/bonding.hpp"
#include "picture/elementcolours.hpp"
#include "picture/fragmentpanel.hpp"
#include "picture/legend.hpp"
#include "picture/panelgrid.hpp"
#include "picture/panellayout.hpp"
#include "picture/svgtext.hpp"

namespace {

// Plans the whole picture before writing any of it, because the svg element at the top already
// states the full width and height. The panels are fitted into their grid first, the grid's width
// then sets how far the legend's rows may run, and both extents give the size of the document.
// After that the text goes to the sink strictly in order: head, styles, definitions, background,
// legend, panels. The overload that returns a string runs the same path with a sink that collects
// the pieces.
constexpr float kMargin = 16.0f;
constexpr float kLeastLegendWidth = 600.0f;

// The marks are styled by the group they stand in, so that each needs no attributes of its own.
constexpr const char* kStyle =
    "text{font-family:'DejaVu Sans',Verdana,Arial,sans-serif}\n"
    ".panel{fill:#fff;stroke:#c8c8c8;stroke-width:1}\n"
    ".heading{font-size:16px;font-weight:bold;fill:#222}\n"
    ".summary,.keytext{font-size:12px;fill:#333}\n"
    ".title{font-size:14px;font-weight:bold;fill:#222}\n"
    ".subtitle{font-size:11px;fill:#555}\n"
    ".bonds path{fill:none;stroke:#555;stroke-width:2.5;stroke-linecap:round}\n"
    ".bonds .h{stroke:#999;stroke-width:1.5}\n"
    ".bonds .part{stroke-dasharray:6 4;stroke-linecap:butt}\n"
    ".bonds .link{stroke:#b03030;stroke-dasharray:1 4}\n"
    ".simple .bonds path{stroke-width:1}\n"
    ".atoms circle{stroke:#333;stroke-width:1}\n"
    ".atoms .part{stroke-dasharray:3 2}\n"
    ".simple .atoms circle{stroke-width:0.4}\n"
    ".held circle{fill:#f5b800;fill-opacity:0.45;stroke:none}\n"
    ".labels text{font-size:11px;fill:#111;stroke:#fff;stroke-width:3;stroke-linejoin:round;paint-order:stroke}\n"
    ".labels .h{font-size:8.5px;fill:#666}\n"
    ".labels .end{text-anchor:end}\n"
    ".labels .middle{text-anchor:middle}\n"
    ".labels tspan{font-size:8px;fill:#b0281a}\n";

// The numbers of the elements that the atoms have, ascending.
std::vector<int32_t> elementsof(const SortedStructure& structure) {
  // Several atoms share an element, so the list is cut to one entry each. unique drops only equal
  // neighbours, hence the sort before it: 8, 6, 6, 1 becomes 1, 6, 8.
  std::vector<int32_t> elements;
  for (const StructureAtom& atom : structure.atoms) elements.push_back(elementnumber(atom.element));
  std::sort(elements.begin(), elements.end());
  elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
  return elements;
}

// Adds one fill rule for each element present to the fixed rules, so element 6 gets a class named
// e6.
void appendstyle(SvgOut& svg, const std::vector<int32_t>& elements) {
  svg << "<style>\n" << kStyle;
  for (const int32_t element : elements) {
    svg << ".e";
    svg.integer(element) << "{fill:" << elementcolour(element) << "}\n";
  }
  svg << "</style>\n";
}

// Opens the svg element, which drawpicture closes. The viewBox repeats the width and height, so
// one unit of a coordinate is one pixel at the picture's own size. The title goes through escaped
// because it may hold markup characters.
void appendhead(SvgOut& svg, float width, float height, const std::string& title) {
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
  svg.attribute("width", width).attribute("height", height) << " viewBox=\"0 0 ";
  svg.number(width) << ' ';
  svg.number(height) << "\">\n<title>";
  svg.escaped(title) << "</title>\n";
}

}  // namespace

void drawpicture(const SortedStructure& structure, const PictureOptions& options,
                 const std::function<void(std::string_view)>& sink) {
  const Bonding bonding(structure);
  const PanelGrid grid = panelgrid(structure, bonding, options.mostlabelled);
  const std::vector<Panel>& panels = grid.panels;
  const Layout& layout = grid.layout;
  // A narrow grid, say one panel of 300, still leaves the legend rows of 600 to fill.
  const float legendwidth = std::max(kLeastLegendWidth, layout.extent.width);
  const std::vector<int32_t> elements = elementsof(structure);
  const Legend legend = planlegend(structure, panels, elements, options.title, options.mostlabelled, legendwidth);
  // The legend can come out wider than the grid, so the wider of the two decides.
  const float width = std::max(layout.extent.width, legend.extent.width) + 2 * kMargin;
  // Must agree with `top` below: a legend 100 high over a grid 500 high gives 16 + 100 + 14 + 500
  // + 16 = 646, with the panels starting at 130.
  const float height = kMargin + legend.extent.height + kPanelGap + layout.extent.height + kMargin;

  SvgOut svg(sink);
  appendhead(svg, width, height, legend.title);
  appendstyle(svg, elements);
  appendlegenddefinitions(svg);
  // SVG paints in document order, so the background has to come before the legend and the panels.
  svg << "<rect class=\"background\" width=\"100%\" height=\"100%\" fill=\"#f2f2f2\"/>\n";
  drawlegend(svg, legend, {kMargin, kMargin});
  const float top = kMargin + legend.extent.height + kPanelGap;
  for (size_t p = 0; p < panels.size(); ++p) {
    // The places count from the grid's own corner and stand in the same order as the panels, so
    // one index serves both.
    drawpanel(svg, structure, bonding, panels[p], {kMargin + layout.places[p].x, top + layout.places[p].y});
  }
  svg << "</svg>\n";
  // SvgOut hands on its buffer only when it is full or told to finish; without this call the end
  // of the document would be lost.
  svg.finish();
}

std::string drawpicture(const SortedStructure& structure, const PictureOptions& options) {
  std::string out;
  // Each piece is a view into the writer's buffer, which is filled again afterwards, so it is
  // copied here.
  drawpicture(structure, options, [&out](std::string_view piece) { out += piece; });
  return out;
}
