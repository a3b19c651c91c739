// Five stops of the viridis ramp: dark to light, and readable in grey and by the colour-blind.
#include "picture/orderramp.hpp"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

using Rgb = std::array<float, 3>;
// Each stop holds red, green and blue from 0 to 255, and the stops lie evenly along t, at 0, 0.25,
// 0.5, 0.75 and 1.
constexpr std::array<Rgb, 5> kStops{Rgb{68, 1, 84}, Rgb{59, 82, 139}, Rgb{33, 145, 140}, Rgb{94, 201, 98},
                                    Rgb{253, 231, 37}};

void appendhex(std::string& out, float channel) {
  constexpr const char* kDigits = "0123456789abcdef";
  const auto value = static_cast<uint32_t>(std::lround(channel));
  out += kDigits[(value >> 4) & 0xF];
  out += kDigits[value & 0xF];
}

}  // namespace

std::string rampcolour(float t) {
  if (!(t > 0.0f)) t = 0.0f;  // NaN too
  if (t > 1.0f) t = 1.0f;
  const float along = t * static_cast<float>(kStops.size() - 1);
  // Held at 3 so that the stop above it exists: t = 1 gives along 4, below 3 and share 1, the last
  // stop itself. t = 0.5 gives below 2 and share 0, so #21918c.
  const auto below = static_cast<size_t>(std::min(along, static_cast<float>(kStops.size() - 2)));
  const float share = along - static_cast<float>(below);
  std::string colour = "#";
  for (size_t c = 0; c < 3; ++c) {
    appendhex(colour, kStops[below][c] + (kStops[below + 1][c] - kStops[below][c]) * share);
  }
  return colour;
}
