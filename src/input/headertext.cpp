// Storing the title and the saved instruction lines into the header text.
#include "input/headertext.hpp"

#include <algorithm>
#include <cstddef>

#include "model/blocks.hpp"

namespace {

// The card up to its last non-blank character (empty for a blank card).
std::string_view trimmed(std::string_view card) {
  const size_t last = card.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : card.substr(0, last + 1);
}

// Writes text into the header from position `from` on; returns the last position written.
int32_t puttext(int32_t from, std::string_view text) {
  std::copy(text.begin(), text.end(), cha.header.begin() + (from - 1));
  return from - 1 + static_cast<int32_t>(text.size());
}

}  // namespace

void storetitle(std::string_view card, int32_t& fill) {
  fill = puttext(1, "TITL");
  fill = puttext(fill + 1, trimmed(card));
}

bool saveline(std::string_view key, std::string_view card, int32_t& fill) {
  const std::string_view text = trimmed(card);
  const int32_t linelength = 1 + static_cast<int32_t>(key.size() + text.size());
  if (fill + linelength > kHeaderLength) return false;
  fill = puttext(fill + 1, "|");
  fill = puttext(fill + 1, key);
  fill = puttext(fill + 1, text);
  return true;
}
