// Splitting lines into fields and reading their numbers with the card number scanner.
#include "keep/fields.hpp"

#include <algorithm>
#include <array>

#include "input/alan.hpp"

std::string_view meaningful(std::string_view line, bool cutatequals) {
  line = line.substr(0, line.find('!'));
  if (cutatequals) line = line.substr(0, line.find('='));
  return line;
}

namespace {

// Most characters of a line stand above the blank: one comparison passes them.
bool isblank(char c) { return c <= ' ' && (c == ' ' || c == '\t'); }

}  // namespace

// A plain scan: searching for the two separators with the library's find_first_of costs a
// call per character, and every atom line passes through here more than once.
size_t leadingfields(std::string_view text, std::span<std::string_view> fields) {
  const char* at = text.data();
  const char* const end = at + text.size();
  size_t count = 0;
  while (count < fields.size()) {
    while (at != end && isblank(*at)) ++at;
    if (at == end) break;
    const char* const start = at;
    while (at != end && !isblank(*at)) ++at;
    fields[count++] = std::string_view(start, static_cast<size_t>(at - start));
  }
  return count;
}

std::vector<std::string_view> splitfields(std::string_view text) {
  constexpr size_t kUsualFields = 12;
  std::vector<std::string_view> fields;
  std::array<std::string_view, kUsualFields> some;
  size_t taken = 0;
  // Fields come in batches so that a usual line is split in one pass with one allocation.
  while (true) {
    const size_t count = leadingfields(text.substr(taken), some);
    if (fields.empty()) fields.reserve(count);
    fields.insert(fields.end(), some.begin(), some.begin() + static_cast<std::ptrdiff_t>(count));
    if (count < some.size()) return fields;
    const std::string_view last = fields.back();
    taken = static_cast<size_t>(last.data() + last.size() - text.data());
  }
}

bool isnumber(std::string_view field) {
  if (!field.empty() && field.front() == '-') field.remove_prefix(1);
  int32_t digits = 0;
  int32_t points = 0;
  for (const char c : field) {
    if (c == '.') {
      ++points;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  return digits > 0 && points <= 1;
}

float numbervalue(std::string_view field) {
  return alanfield(field);
}

std::string uppercased(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), uppercase);
  return upper;
}
