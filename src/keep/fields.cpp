// Splitting lines into fields and reading their numbers with the card number scanner.
#include "keep/fields.hpp"

#include <algorithm>
#include <cctype>

#include "input/alan.hpp"

std::string_view meaningful(std::string_view line, bool cutatequals) {
  line = line.substr(0, line.find('!'));
  if (cutatequals) line = line.substr(0, line.find('='));
  return line;
}

std::vector<std::string_view> splitfields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    const size_t stop = std::min(text.find_first_of(" \t", start), text.size());
    fields.push_back(text.substr(start, stop - start));
    at = stop;
  }
  return fields;
}

bool isnumber(std::string_view field) {
  if (!field.empty() && field.front() == '-') field.remove_prefix(1);
  int32_t digits = 0;
  int32_t points = 0;
  for (const char c : field) {
    if (c == '.') {
      ++points;
    } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      ++digits;
    } else {
      return false;
    }
  }
  return digits > 0 && points <= 1;
}

float numbervalue(std::string_view field) {
  // The scanner reads blank-filled cards: a number still open where the text ends is dropped.
  const std::string card = std::string(field) + ' ';
  ScanValues values;
  int32_t count = 0;
  alan(values, count, 1, static_cast<int32_t>(card.size()), card);
  return values[0];
}

std::string uppercased(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}
