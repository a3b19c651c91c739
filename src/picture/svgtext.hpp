// The pieces of SVG text: numbers with one decimal, attributes, text widths.
#pragma once

#include <string>
#include <string_view>

// Appends `value` with one decimal ("12.5", "-3.0"); -0.0 reads "0.0", and a value that is no
// finite number reads "0.0" too, so a broken coordinate cannot break the document.
void appendnumber(std::string& out, float value);

// ` name="value"`, the value as by appendnumber.
void appendattribute(std::string& out, std::string_view name, float value);
// ` name="text"`, the text escaped.
void appendattribute(std::string& out, std::string_view name, std::string_view text);

// About how wide `text` is in a sans-serif font of `size` px, for making room for it.
float textwidth(std::string_view text, float size);
