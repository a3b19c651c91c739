// Panels placed in rows, left to right and top to bottom, in the order given.
#pragma once

#include <span>
#include <vector>

struct Extent {
  float width = 0, height = 0;
};

struct Place {
  float x = 0, y = 0;  // the panel's top left corner
};

struct Layout {
  std::vector<Place> places;  // by panel
  Extent extent;              // of all panels together
};

// A row holds panels up to `rowwidth` (a wider panel gets a row of its own); `gap` between
// panels and between rows.
Layout flowlayout(std::span<const Extent> panels, float rowwidth, float gap);
