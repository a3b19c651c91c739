// Where the atoms' labels go: each beside its atom, on a side its bonds leave free, where it
// covers no other label and, if it can, no other atom; left out where every side is taken.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct Point {
  float x = 0, y = 0;  // picture coordinates: y grows downwards
};

struct LabelPlace {
  Point at;                 // the text's anchor at its baseline
  std::string_view anchor;  // "start", "middle" or "end"
};

// The small number written after a label, raised above its baseline.
inline constexpr float kPlaceSize = 8.0f;
inline constexpr float kPlaceRise = 4.0f;

struct Rect {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool overlaps(const Rect& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

// What a label says: its text in `size` px, and the written place after it (0: none).
struct LabelText {
  std::string_view text;
  int32_t place = 0;
  float size = 0;
};

// The box the label's text covers at `label`, by the text widths the picture uses.
Rect labelbox(const LabelPlace& label, const LabelText& text);

// One atom of a drawing: its mark, its label and the positions of the atoms bonded to it.
struct LabelledAtom {
  Point at;
  float radius = 0;
  LabelText label;
  std::span<const Point> partners;
  bool hydrogen = false;
};

// The labels of one drawing, by atom; none where every side is covered. The labels of the
// non-hydrogen atoms are placed first.
std::vector<std::optional<LabelPlace>> placelabels(std::span<const LabelledAtom> atoms);
