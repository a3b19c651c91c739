// Every refinement input ends in HKLF and every result in END; a file with neither was most
// likely cut while it was copied or written.
#include "check/cutshort.hpp"

#include <cstddef>

std::optional<std::string> cutshortwarning(const KeepFile& file) {
  for (size_t line = 0; line < file.lines.size(); ++line) {
    if (file.lines[line].kind != LineKind::instruction) continue;
    const std::string_view key = file.keyword(static_cast<int32_t>(line));
    if (key == "HKLF" || key == "END ") return std::nullopt;
  }
  return "no HKLF or END: the file may be cut short";
}
