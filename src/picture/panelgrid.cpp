// Panels are first planned at their own scale; only those too wide for the page, or for a
// column once there are more columns, are drawn again smaller.
#include "picture/panelgrid.hpp"

#include <cmath>

namespace {

// A grid taller than this many page widths gets more, narrower columns, up to kMostColumns.
constexpr float kTallestGrid = 3.0f;
constexpr int32_t kMostColumns = 5;

std::vector<Extent> extentsof(const std::vector<Panel>& panels) {
  std::vector<Extent> extents;
  extents.reserve(panels.size());
  for (const Panel& panel : panels) extents.push_back(panel.extent);
  return extents;
}

}  // namespace

// Every panel as wide as the page at most; while the rows stand too high, the panels wider
// than a column of more columns are drawn again that narrow, so that many fragments make a
// grid rather than one long column.
PanelGrid panelgrid(const SortedStructure& structure, const Bonding& bonding, int32_t mostlabelled) {
  PanelGrid grid;
  std::vector<PanelDraft> drafts;
  for (size_t f = 0; f < structure.fragments.size(); ++f) {
    drafts.push_back(draftpanel(structure, bonding, static_cast<int32_t>(f), mostlabelled));
    grid.panels.push_back(fitpanel(drafts.back(), structure, bonding, kPageWidth));
  }
  grid.layout = flowlayout(extentsof(grid.panels), kPageWidth, kPanelGap);
  for (int32_t columns = 2; columns <= kMostColumns && grid.layout.extent.height > kTallestGrid * kPageWidth;
       ++columns) {
    // Whole pixels, so that the columns and their gaps add up to no more than the page.
    const float column =
        std::floor((kPageWidth - static_cast<float>(columns - 1) * kPanelGap) / static_cast<float>(columns));
    for (Panel& panel : grid.panels) {
      if (panel.extent.width > column) panel = fitpanel(drafts[static_cast<size_t>(panel.fragment)], structure, bonding, column);
    }
    grid.layout = flowlayout(extentsof(grid.panels), kPageWidth, kPanelGap);
  }
  return grid;
}

