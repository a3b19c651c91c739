// std::to_chars gives the same text everywhere, without the locale's say.
#include "picture/svgtext.hpp"

#include <array>
#include <utility>

#include "picture/xmltext.hpp"

namespace {

// An average advance of sans-serif characters, in text sizes; generous, so text fits.
constexpr float kAdvance = 0.58f;

}  // namespace

void appendnumber(std::string& out, float value) {
  std::array<char, kNumberBytes> text{};
  out.append(text.data(), writenumber(text.data(), value));
}

float textwidth(std::string_view text, float size) {
  float characters = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) characters += 1;  // not a continuation byte
  }
  return characters * kAdvance * size;
}

SvgOut::SvgOut(std::function<void(std::string_view)> sink)
    : sink_(std::move(sink)), buffer_(std::make_unique_for_overwrite<char[]>(kPiece)) {}

void SvgOut::handon() {
  if (used_ > 0) sink_(std::string_view(buffer_.get(), used_));
  used_ = 0;
}

// Text that does not fit what is left of the buffer: the buffer goes first, and text longer
// than a whole buffer goes on by itself.
SvgOut& SvgOut::longtext(std::string_view text) {
  handon();
  if (text.size() > kPiece) {
    sink_(text);
    return *this;
  }
  return *this << text;
}

SvgOut& SvgOut::escaped(std::string_view text) {
  scratch_.clear();
  appendxmltext(scratch_, text);
  return *this << std::string_view(scratch_);
}

SvgOut& SvgOut::attribute(std::string_view name, std::string_view text) {
  *this << ' ' << name << "=\"";
  return escaped(text) << '"';
}

void SvgOut::finish() { handon(); }
