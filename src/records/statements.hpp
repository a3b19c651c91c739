// Input and output statements: every console and file line goes through these, driven by
// its format text, so the code can be read side by side with what the console shows.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <source_location>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace io {

// A format text together with the statement that carries it (for the failure report).
struct Format {
  std::string_view text;
  std::source_location where;
  // NOLINTNEXTLINE(google-explicit-constructor): statements are written with bare literals.
  Format(const char* format, std::source_location at = std::source_location::current())
      : text(format), where(at) {}
};

using Item = std::variant<int32_t, float, std::string_view>;

template <size_t N>
std::string_view text(const std::array<char, N>& chars) {
  return {chars.data(), N};
}

inline Item item(int32_t value) { return value; }
inline Item item(float value) { return value; }
inline Item item(std::string_view value) { return value; }
template <size_t N>
Item item(const std::array<char, N>& chars) {
  return text(chars);
}

// Formatted write on unit 6 (console) or 2 (output file).
void writeitems(int32_t unit, const Format& format, std::span<const Item> items);
template <class... T>
void write(int32_t unit, const Format& format, const T&... values) {
  const std::array<Item, sizeof...(T)> items{item(values)...};
  writeitems(unit, format, items);
}

// Formatted read on unit 5 (console) or 1 (input file) into text variables.
// readitems returns false at the end of the unit when the caller handles that end;
// otherwise the end of the unit stops the run.
bool readitems(int32_t unit, const Format& format, std::span<const std::span<char>> variables,
               bool handlesend);
template <class... V>
void read(int32_t unit, const Format& format, V&... variables) {
  const std::array<std::span<char>, sizeof...(V)> spans{std::span<char>(variables)...};
  readitems(unit, format, spans, false);
}
template <class... V>
bool readuntilend(int32_t unit, const Format& format, V&... variables) {
  const std::array<std::span<char>, sizeof...(V)> spans{std::span<char>(variables)...};
  return readitems(unit, format, spans, true);
}

// List-directed write: one blank, then the texts one after another, as one record.
void listwrite(int32_t unit, std::initializer_list<std::string_view> texts,
               std::source_location where = std::source_location::current());

// Internal write of a format with control elements only; the rest of the variable is blank.
void internalwrite(std::span<char> variable, const Format& format);

}  // namespace io
