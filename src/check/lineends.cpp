// A file with CR line ends reads as one long line: without this it would be refused as no
// instruction file at all, which sends the user looking for the wrong fault. A CR as the very
// last byte is the end of the last line.
#include "check/lineends.hpp"

#include <algorithm>
#include <cstdint>

#include "model/inputerror.hpp"

void checklineends(std::string_view text) {
  for (size_t at = text.find('\r'); at != std::string_view::npos; at = text.find('\r', at + 1)) {
    if (at + 1 < text.size() && text[at + 1] == '\n') continue;
    if (at + 1 == text.size()) return;  // a CR LF file cut after its last CR reads as one
    const auto line = static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
    throw InputError(line, "lines end in a CR alone (an old Mac file); change the line ends to LF first, "
                           "for example with tr '\\r' '\\n'");
  }
}
