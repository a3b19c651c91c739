// The checks in the order a user would fix the faults: what the file is, how its lines end,
// its cell, then its atoms line by line.
#include "check/inputcheck.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "check/atomcheck.hpp"
#include "check/cellcheck.hpp"
#include "check/lineends.hpp"
#include "input/keywords.hpp"
#include "keep/keepreader.hpp"
#include "model/inputerror.hpp"

namespace {

const InputError kNotShelx(0, "not a SHELX instruction file (no CELL line and no atoms)");

void refusenontext(std::string_view text) {
  if (text.empty()) throw InputError(0, "is empty");
  if (text.find('\0') != std::string_view::npos) {
    throw InputError(0, "not a SHELX instruction file (it holds binary data)");
  }
}

// Any line whose first four characters spell CELL in some case: all a file needs to be taken
// for an instruction file when the reader trips over it.
bool startslikecell(std::string_view text) {
  constexpr std::array<char, 4> kCell{'C', 'E', 'L', 'L'};
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::array<char, 4> key{};
    if (end - at >= key.size()) {
      std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(at), key.size(), key.begin());
      if (uppercasekey(key) == kCell) return true;
    }
    at = end + 1;
  }
  return false;
}

bool hascell(const KeepFile& file) {
  for (int32_t line = 0; line < static_cast<int32_t>(file.lines.size()); ++line) {
    if (file.lines[static_cast<size_t>(line)].kind == LineKind::instruction && file.keyword(line) == "CELL") return true;
  }
  return false;
}

// A file the reader refuses that has no CELL line is no instruction file: say that rather than
// what the reader tripped over.
KeepFile readinstructions(std::string_view text) {
  try {
    return readkeep(text);
  } catch (const InputError&) {
    if (!startslikecell(text)) throw kNotShelx;
    throw;
  }
}

}  // namespace

KeepFile checkedinput(std::string_view text) {
  refusenontext(text);
  checklineends(text);
  KeepFile file = readinstructions(text);
  if (file.atoms.empty() && !hascell(file)) throw kNotShelx;
  checkcell(file);
  checkatoms(file);
  return file;
}
