// Eight directions are tried in a fixed order of preference; the one farthest in angle from
// every bond wins, so a terminal atom's label stands opposite its bond.
#include "picture/labelplace.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float kDiagonal = 0.70710678f;
// Right first, then round against the clock (up is -y).
constexpr std::array<Point, 8> kDirections{
    Point{1, 0},  Point{kDiagonal, -kDiagonal}, Point{0, -1}, Point{-kDiagonal, -kDiagonal},
    Point{-1, 0}, Point{-kDiagonal, kDiagonal}, Point{0, 1},  Point{kDiagonal, kDiagonal}};
constexpr float kClearance = 2.0f;
// A direction leans to a side when its component that way exceeds this.
constexpr float kLean = 0.3f;
// Where the baseline stands, in text sizes below the anchor, for text centred on it.
constexpr float kHalfHeight = 0.35f;
constexpr float kFullHeight = 0.8f;

// By direction: how close it comes to the nearest bond, as the largest cosine of the angles
// between it and the bonds.
std::array<float, kDirections.size()> crowding(Point atom, std::span<const Point> partners) {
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
  return closest;
}

}  // namespace

LabelPlace placelabel(Point atom, float radius, std::span<const Point> partners, float size) {
  const auto closest = crowding(atom, partners);
  const Point best =
      kDirections[static_cast<size_t>(std::min_element(closest.begin(), closest.end()) - closest.begin())];
  const float reach = radius + kClearance;
  LabelPlace place;
  place.at = {atom.x + best.x * reach, atom.y + best.y * reach};
  place.anchor = best.x > kLean ? "start" : best.x < -kLean ? "end" : "middle";
  if (best.y > kLean) {
    place.at.y += size * kFullHeight;
  } else if (best.y >= -kLean) {
    place.at.y += size * kHalfHeight;
  }
  return place;
}
