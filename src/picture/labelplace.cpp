// Eight directions are tried, those farthest in angle from every bond first (a fixed order
// of preference breaks ties), so a terminal atom's label stands opposite its bond; the first
// that covers no label placed before wins. Labels are placed in written order, heavy atoms
// first, so where atoms crowd the later hydrogens give way.
#include "picture/labelplace.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>

#include "picture/svgtext.hpp"

namespace {

constexpr float kDiagonal = 0.70710678f;
// Right first, then round against the clock (up is -y).
constexpr std::array<Point, 8> kDirections{
    Point{1, 0},  Point{kDiagonal, -kDiagonal}, Point{0, -1}, Point{-kDiagonal, -kDiagonal},
    Point{-1, 0}, Point{-kDiagonal, kDiagonal}, Point{0, 1},  Point{kDiagonal, kDiagonal}};
constexpr float kClearance = 2.0f;
// Where the sides next to the atom are taken, a label may stand farther out: this many text
// sizes more, a ring at a time.
constexpr std::array<float, 3> kFartherOut{0.0f, 1.2f, 2.4f};
// A direction leans to a side when its component that way exceeds this.
constexpr float kLean = 0.3f;
// Where the baseline stands, in text sizes below the anchor, for text centred on it.
constexpr float kHalfHeight = 0.35f;
constexpr float kFullHeight = 0.8f;

using Directions = std::array<size_t, kDirections.size()>;

// The directions, the one that comes least close to a bond (by the largest cosine of the
// angles between it and the bonds) first.
Directions bypreference(Point atom, std::span<const Point> partners) {
  std::array<float, kDirections.size()> closest;
  closest.fill(-2.0f);
  for (const Point& partner : partners) {
    const float dx = partner.x - atom.x, dy = partner.y - atom.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f)) continue;  // a partner on the atom points nowhere
    const float ux = dx / length, uy = dy / length;
    for (size_t d = 0; d < kDirections.size(); ++d) {
      closest[d] = std::max(closest[d], ux * kDirections[d].x + uy * kDirections[d].y);
    }
  }
  // Eight entries, sorted stably in place: a library sort would ask for a buffer each time.
  Directions order;
  std::iota(order.begin(), order.end(), size_t{0});
  for (size_t i = 1; i < order.size(); ++i) {
    for (size_t j = i; j > 0 && closest[order[j]] < closest[order[j - 1]]; --j) std::swap(order[j], order[j - 1]);
  }
  return order;
}

LabelPlace towards(const LabelledAtom& atom, Point direction, float farther) {
  const float reach = atom.radius + kClearance + farther * atom.label.size;
  LabelPlace place;
  place.at = {atom.at.x + direction.x * reach, atom.at.y + direction.y * reach};
  place.anchor = direction.x > kLean ? "start" : direction.x < -kLean ? "end" : "middle";
  if (direction.y > kLean) {
    place.at.y += atom.label.size * kFullHeight;
  } else if (direction.y >= -kLean) {
    place.at.y += atom.label.size * kHalfHeight;
  }
  return place;
}

Rect markbox(const LabelledAtom& atom) {
  return {atom.at.x - atom.radius, atom.at.y - atom.radius, atom.at.x + atom.radius, atom.at.y + atom.radius};
}

struct Taken {
  std::vector<Rect> labels;
  std::vector<Rect> marks;  // by atom
};

bool coversany(const Rect& box, const std::vector<Rect>& boxes, size_t except = SIZE_MAX) {
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (i != except && box.overlaps(boxes[i])) return true;
  }
  return false;
}

float labelwidth(const LabelText& text) {
  return textwidth(text.text, text.size) + (text.place > 0 ? textwidth(std::to_string(text.place), kPlaceSize) : 0.0f);
}

Rect boxofwidth(const LabelPlace& label, const LabelText& text, float width) {
  const float left = label.anchor == "start" ? label.at.x
                     : label.anchor == "end" ? label.at.x - width
                                             : label.at.x - width / 2;
  const float rise = text.place > 0 ? kPlaceRise : 0.0f;
  return {left, label.at.y - text.size - rise, left + width, label.at.y + text.size / 4};
}

// The most preferred side whose label covers no label, and in the first round no other atom;
// the nearest ring of places first.
std::optional<LabelPlace> freeside(std::span<const LabelledAtom> atoms, size_t i, const Taken& taken) {
  const Directions order = bypreference(atoms[i].at, atoms[i].partners);
  const float width = labelwidth(atoms[i].label);
  std::array<LabelPlace, kDirections.size()> places;
  std::array<bool, kDirections.size()> free{};  // of labels
  for (const float farther : kFartherOut) {
    for (size_t k = 0; k < order.size(); ++k) {
      places[k] = towards(atoms[i], kDirections[order[k]], farther);
      const Rect box = boxofwidth(places[k], atoms[i].label, width);
      free[k] = !coversany(box, taken.labels);
      if (free[k] && !coversany(box, taken.marks, i)) return places[k];
    }
    for (size_t k = 0; k < order.size(); ++k) {
      if (free[k]) return places[k];
    }
  }
  return std::nullopt;
}

}  // namespace

Rect labelbox(const LabelPlace& label, const LabelText& text) { return boxofwidth(label, text, labelwidth(text)); }

std::vector<std::optional<LabelPlace>> placelabels(std::span<const LabelledAtom> atoms) {
  Taken taken;
  taken.marks.reserve(atoms.size());
  for (const LabelledAtom& atom : atoms) taken.marks.push_back(markbox(atom));
  std::vector<std::optional<LabelPlace>> places(atoms.size());
  for (const bool hydrogens : {false, true}) {
    for (size_t i = 0; i < atoms.size(); ++i) {
      if (atoms[i].hydrogen != hydrogens) continue;
      places[i] = freeside(atoms, i, taken);
      if (places[i]) taken.labels.push_back(labelbox(*places[i], atoms[i].label));
    }
  }
  return places;
}
