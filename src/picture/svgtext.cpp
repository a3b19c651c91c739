// std::to_chars gives the same text everywhere, without the locale's say.
#include "picture/svgtext.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

#include "picture/xmltext.hpp"

namespace {

// An average advance of sans-serif characters, in text sizes; generous, so text fits.
constexpr float kAdvance = 0.58f;
constexpr float kFarthest = 1e9f;

}  // namespace

void appendnumber(std::string& out, float value) {
  const float held = std::isfinite(value) ? std::clamp(value, -kFarthest, kFarthest) : 0.0f;
  // Halves away from zero, as lround does, without its call: held fits an int32_t.
  const auto whole = static_cast<int32_t>(held < 0.0f ? held - 0.5f : held + 0.5f);
  std::array<char, 16> text{};
  out.append(text.data(), std::to_chars(text.data(), text.data() + text.size(), whole).ptr);
}

void appendattribute(std::string& out, std::string_view name, float value) {
  out += ' ';
  out += name;
  out += "=\"";
  appendnumber(out, value);
  out += '"';
}

void appendattribute(std::string& out, std::string_view name, std::string_view text) {
  out += ' ';
  out += name;
  out += "=\"";
  appendxmltext(out, text);
  out += '"';
}

float textwidth(std::string_view text, float size) {
  float characters = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) characters += 1;  // not a continuation byte
  }
  return characters * kAdvance * size;
}

SvgOut::SvgOut(std::function<void(std::string_view)> sink) : sink_(std::move(sink)) { text.reserve(2 * kPiece); }

void SvgOut::handon() {
  if (!text.empty()) sink_(text);
  text.clear();
}
