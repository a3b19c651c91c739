// std::to_chars gives the same text everywhere, without the locale's say.
#include "picture/svgtext.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "picture/xmltext.hpp"

namespace {

// An average advance of sans-serif characters, in text sizes; generous, so text fits.
constexpr float kAdvance = 0.58f;

}  // namespace

void appendnumber(std::string& out, float value) {
  if (!std::isfinite(value)) value = 0.0f;
  std::array<char, 64> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 1);
  std::string_view written(text.data(), error == std::errc{} ? static_cast<size_t>(end - text.data()) : 0);
  if (written.empty() || written == "-0.0") written = "0.0";
  out += written;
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
