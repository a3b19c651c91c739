// The pieces of SVG text: numbers in whole pixels, the writer that hands a document on in
// pieces, text widths.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The longest number written: a sign and ten digits.
inline constexpr size_t kNumberBytes = 11;

// Writes `value` rounded to a whole number ("12", "-3") at `at`, at most kNumberBytes, and
// returns the end: half a pixel is finer than any mark. A value that is no finite number reads
// "0" and one beyond ±1e9 is held there, so a broken coordinate cannot break the document.
inline char* writenumber(char* at, float value) {
  constexpr float kFarthest = 1e9f;
  const float held = std::isfinite(value) ? std::clamp(value, -kFarthest, kFarthest) : 0.0f;
  // Halves away from zero, as lround does, without its call: held fits an int32_t.
  const auto whole = static_cast<int32_t>(held < 0.0f ? held - 0.5f : held + 0.5f);
  return std::to_chars(at, at + kNumberBytes, whole).ptr;
}

// Appends `value` as writenumber writes it.
void appendnumber(std::string& out, float value);

// About how wide `text` is in a sans-serif font of `size` px, for making room for it.
float textwidth(std::string_view text, float size);

// SVG text written into a buffer of its own and handed to `sink` whenever the buffer is full,
// so that a large document is never held whole; the pieces may end anywhere, even inside an
// element. Tens of thousands of marks are written through it, so it copies each piece once.
class SvgOut {
 public:
  explicit SvgOut(std::function<void(std::string_view)> sink);
  SvgOut(const SvgOut&) = delete;
  SvgOut& operator=(const SvgOut&) = delete;

  // Markup, or text that needs no escaping.
  SvgOut& operator<<(std::string_view text) {
    if (used_ + text.size() > kPiece) return longtext(text);
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
    return *this;
  }
  SvgOut& operator<<(char c) {
    makeroom(1);
    buffer_[used_++] = c;
    return *this;
  }
  // A number as by appendnumber; a count as it is.
  SvgOut& number(float value) {
    makeroom(kNumberBytes);
    used_ = static_cast<size_t>(writenumber(buffer_.get() + used_, value) - buffer_.get());
    return *this;
  }
  SvgOut& integer(int32_t value) {
    makeroom(kNumberBytes);
    used_ =
        static_cast<size_t>(std::to_chars(buffer_.get() + used_, buffer_.get() + kPiece, value).ptr - buffer_.get());
    return *this;
  }
  // Text from the user's bytes, escaped as by appendxmltext.
  SvgOut& escaped(std::string_view text);
  // ` name="value"` with a number, or with text escaped.
  SvgOut& attribute(std::string_view name, float value) {
    *this << ' ' << name << "=\"";
    return number(value) << '"';
  }
  SvgOut& attribute(std::string_view name, std::string_view text);

  // Hands on what is left.
  void finish();

 private:
  static constexpr size_t kPiece = 1 << 16;
  void makeroom(size_t bytes) {
    if (used_ + bytes > kPiece) handon();
  }
  SvgOut& longtext(std::string_view text);
  void handon();

  std::function<void(std::string_view)> sink_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  std::string scratch_;  // for escaping
};
