// Rows are filled greedily, which keeps the written order readable as in a text.
#include "picture/panellayout.hpp"

#include <algorithm>

Layout flowlayout(std::span<const Extent> panels, float rowwidth, float gap) {
  Layout layout;
  float x = 0, y = 0, rowheight = 0;
  for (const Extent& panel : panels) {
    if (x > 0 && x + panel.width > rowwidth) {
      y += rowheight + gap;
      x = 0;
      rowheight = 0;
    }
    layout.places.push_back({x, y});
    layout.extent.width = std::max(layout.extent.width, x + panel.width);
    rowheight = std::max(rowheight, panel.height);
    x += panel.width + gap;
  }
  layout.extent.height = panels.empty() ? 0 : y + rowheight;
  return layout;
}
