// Where an atom's label goes: beside the atom, on the side that its bonds leave most free.
#pragma once

#include <span>
#include <string_view>

struct Point {
  float x = 0, y = 0;  // picture coordinates: y grows downwards
};

struct LabelPlace {
  Point at;                 // the text's anchor at its baseline
  std::string_view anchor;  // "start", "middle" or "end"
};

// The label of an atom drawn at `atom` with radius `radius`, whose bonds lead to `partners`,
// in text of `size` px.
LabelPlace placelabel(Point atom, float radius, std::span<const Point> partners, float size);
