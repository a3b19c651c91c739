// A name reads as alternating runs of digits and of other bytes; runs are compared in turn.
#include "model/naturalnames.hpp"

#include <algorithm>

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// The run that starts at `at`: all digits or none.
std::string_view run(std::string_view text, size_t at) {
  size_t end = at;
  const bool digits = digit(text[at]);
  while (end < text.size() && digit(text[end]) == digits) ++end;
  return text.substr(at, end - at);
}

// Runs of digits by value: leading zeros aside, the longer is larger, else by their digits.
int comparenumbers(std::string_view a, std::string_view b) {
  const auto strip = [](std::string_view s) {
    while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
    return s;
  };
  a = strip(a);
  b = strip(b);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

}  // namespace

bool naturalless(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const std::string_view x = run(a, i), y = run(b, j);
    const int compared = digit(x.front()) && digit(y.front()) ? comparenumbers(x, y) : x.compare(y);
    if (compared != 0) return compared < 0;
    i += x.size();
    j += y.size();
  }
  if ((i < a.size()) != (j < b.size())) return j < b.size();
  return a < b;
}

uint64_t naturalkey(std::string_view name) {
  constexpr size_t kLetters = 4;
  constexpr uint64_t kNumbers = 0xffffff;  // 24 bits: no number, then the number plus one
  const size_t letters = std::min(name.size(), static_cast<size_t>(std::find_if(name.begin(), name.end(), digit) - name.begin()));
  uint64_t key = 0;
  for (size_t i = 0; i < kLetters; ++i) key = key << 8 | (i < letters ? static_cast<unsigned char>(name[i]) : 0U);
  uint64_t number = 0;
  size_t end = letters;
  while (end < name.size() && digit(name[end]) && number < kNumbers) number = number * 10 + static_cast<uint64_t>(name[end++] - '0');
  if (letters > kLetters || number >= kNumbers - 1 || (end < name.size() && digit(name[end]))) return key << 32 | kNumbers << 8 | 0xff;
  if (end > letters) ++number;
  const uint64_t after = end < name.size() ? static_cast<unsigned char>(name[end]) : 0U;
  return key << 32 | number << 8 | after;
}
