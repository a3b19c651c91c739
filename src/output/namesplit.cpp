// A name reads label_CLASSnumber, as in C12A_TOL3; every part may be missing.
#include "output/namesplit.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "input/alan.hpp"
#include "model/integerpart.hpp"

namespace {

constexpr size_t kCardLength = 80;
using Field = std::array<char, 4>;

// The text laid into a four-character field from the left, blank behind it.
Field leftfield(std::string_view text) {
  Field field;
  field.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
  return field;
}

// A class of four letters is kept whole; any other is cut to three and ends in a blank.
Field residueclass(std::string_view classtext) {
  if (classtext.size() == 4) return leftfield(classtext);
  return leftfield(classtext.substr(0, 3));
}

// The first number on an 80-column card that starts with the digits, plus a half, truncated.
int32_t residuenumber(std::string_view digits) {
  std::array<char, kCardLength> card;
  card.fill(' ');
  std::copy(digits.begin(), digits.end(), card.begin());
  ScanValues values;
  int32_t count = 0;
  // The blanks behind the digits end a number but never start one, so the scan may stop at
  // the first of them.
  const auto scanned = static_cast<int32_t>(std::min(digits.size() + 1, kCardLength));
  alan(values, count, 1, scanned, {card.data(), card.size()});
  return integerpart(values[0] + 0.5f);
}

}  // namespace

NameParts splitname(const Name& name) {
  const std::string_view text(name.data(), name.size());
  const size_t underscore = std::min(text.find('_'), text.size());
  const size_t classstart = std::min(underscore + 1, text.size());
  const size_t digit = std::min(text.find_first_of("0123456789", classstart), text.size());
  // A name that begins with '_' has no label at all: it gets blanks.
  return {leftfield(text.substr(0, underscore)),
          residueclass(text.substr(classstart, digit - classstart)),
          residuenumber(text.substr(digit))};
}
