// The pieces of SVG text: numbers in whole pixels, attributes, text widths.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Appends `value` rounded to a whole number ("12", "-3"): half a pixel is finer than any mark.
// A value that is no finite number reads "0" and one beyond ±1e9 is held there, so a broken
// coordinate cannot break the document.
void appendnumber(std::string& out, float value);

// ` name="value"`, the value as by appendnumber.
void appendattribute(std::string& out, std::string_view name, float value);
// ` name="text"`, the text escaped.
void appendattribute(std::string& out, std::string_view name, std::string_view text);

// About how wide `text` is in a sans-serif font of `size` px, for making room for it.
float textwidth(std::string_view text, float size);

// SVG text that leaves in pieces: built in `text` and handed to `sink` whenever a piece is full,
// so that a large document is never held whole. The pieces may end anywhere, even inside an
// element.
class SvgOut {
 public:
  explicit SvgOut(std::function<void(std::string_view)> sink);
  std::string text;
  void maysend() {
    if (text.size() >= kPiece) handon();
  }
  void finish() { handon(); }

 private:
  static constexpr size_t kPiece = 1 << 16;
  void handon();
  std::function<void(std::string_view)> sink_;
};
