// The document: a head with the style sheet, the legend on top, then the panels in rows.
#include "picture/picture.hpp"

#include <algorithm>
#include <vector>

#include "picture/bonding.hpp"
#include "picture/fragmentpanel.hpp"
#include "picture/legend.hpp"
#include "picture/panellayout.hpp"
#include "picture/svgtext.hpp"
#include "picture/xmltext.hpp"

namespace {

constexpr float kMargin = 16.0f;
constexpr float kGap = 14.0f;
constexpr float kRowWidth = 1200.0f;
constexpr float kLeastLegendWidth = 600.0f;
// Enough for most documents in one allocation.
constexpr size_t kBytesPerAtom = 160;
constexpr size_t kBytesPerBond = 80;
constexpr size_t kBytesAround = 4096;

constexpr const char* kStyle =
    "<style>\n"
    "text{font-family:'DejaVu Sans',Verdana,Arial,sans-serif}\n"
    ".panel{fill:#fff;stroke:#c8c8c8;stroke-width:1}\n"
    ".heading{font-size:16px;font-weight:bold;fill:#222}\n"
    ".summary,.keytext{font-size:12px;fill:#333}\n"
    ".title{font-size:14px;font-weight:bold;fill:#222}\n"
    ".subtitle{font-size:11px;fill:#555}\n"
    ".bond{stroke:#555;stroke-width:2.5;stroke-linecap:round}\n"
    ".bond.h{stroke:#999;stroke-width:1.5}\n"
    ".bond.part{stroke-dasharray:6 4;stroke-linecap:butt}\n"
    ".bond.link{stroke:#b03030;stroke-dasharray:1 4}\n"
    ".simple .bond{stroke-width:1}\n"
    ".atom{stroke:#333;stroke-width:1}\n"
    ".atom.part{stroke-dasharray:3 2}\n"
    ".simple .atom{stroke-width:0.4}\n"
    ".held circle{fill:#f5b800;fill-opacity:0.45;stroke:none}\n"
    ".label{font-size:11px;fill:#111;stroke:#fff;stroke-width:3;stroke-linejoin:round;paint-order:stroke}\n"
    ".label.h{font-size:8.5px;fill:#666}\n"
    ".place{font-size:8px;fill:#b0281a}\n"
    "</style>\n";

void appendhead(std::string& out, float width, float height, const std::string& title) {
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
  appendattribute(out, "width", width);
  appendattribute(out, "height", height);
  out += " viewBox=\"0 0 ";
  appendnumber(out, width);
  out += ' ';
  appendnumber(out, height);
  out += "\">\n<title>";
  appendxmltext(out, title);
  out += "</title>\n";
  out += kStyle;
}

}  // namespace

std::string drawpicture(const SortedStructure& structure, const PictureOptions& options) {
  const Bonding bonding(structure);
  std::vector<Panel> panels;
  std::vector<Extent> extents;
  for (size_t f = 0; f < structure.fragments.size(); ++f) {
    panels.push_back(planpanel(structure, bonding, static_cast<int32_t>(f), options.mostlabelled));
    extents.push_back(panels.back().extent);
  }
  float rowwidth = kRowWidth;
  for (const Extent& extent : extents) rowwidth = std::max(rowwidth, extent.width);
  const Layout layout = flowlayout(extents, rowwidth, kGap);
  const float legendwidth = std::max(kLeastLegendWidth, layout.extent.width);
  const Legend legend = planlegend(structure, panels, options.title, options.mostlabelled, legendwidth);
  const float width = std::max(layout.extent.width, legend.extent.width) + 2 * kMargin;
  const float height = kMargin + legend.extent.height + kGap + layout.extent.height + kMargin;

  std::string out;
  out.reserve(kBytesAround + kBytesPerAtom * structure.atoms.size() + kBytesPerBond * structure.bonds.size());
  appendhead(out, width, height, legend.title);
  appendlegenddefinitions(out);
  out += "<rect class=\"background\" width=\"100%\" height=\"100%\" fill=\"#f2f2f2\"/>\n";
  drawlegend(out, legend, {kMargin, kMargin});
  const float top = kMargin + legend.extent.height + kGap;
  for (size_t p = 0; p < panels.size(); ++p) {
    drawpanel(out, structure, bonding, panels[p], {kMargin + layout.places[p].x, top + layout.places[p].y});
  }
  out += "</svg>\n";
  return out;
}
