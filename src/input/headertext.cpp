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

// Writes text into the header from position `from` on, over older text and on past its end;
// returns the last position written.
size_t puttext(size_t from, std::string_view text) {
  const size_t end = from - 1 + text.size();
  if (cha.header.size() < end) cha.header.resize(end, ' ');
  std::copy(text.begin(), text.end(), cha.header.begin() + static_cast<std::ptrdiff_t>(from - 1));
  return end;
}

}  // namespace

void storetitle(std::string_view card, size_t& fill) {
  fill = puttext(1, "TITL");
  fill = puttext(fill + 1, trimmed(card));
}

void saveline(std::string_view key, std::string_view card, size_t& fill) {
  fill = puttext(fill + 1, "|");
  fill = puttext(fill + 1, key);
  fill = puttext(fill + 1, trimmed(card));
}
