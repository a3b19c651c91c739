// Columns wide enough for the refinement program's names and residue numbers, so that the
// table reads in a terminal and splits at blanks for a script.
#include "cli/renametable.hpp"

#include <algorithm>

namespace {

constexpr size_t kNameColumn = 6;
constexpr size_t kResidueColumn = 5;

std::string padded(const std::string& text, size_t width, bool right) {
  const std::string fill(width > text.size() ? width - text.size() : 0, ' ');
  return right ? fill + text : text + fill;
}

}  // namespace

std::string renametable(const std::vector<RenamedAtom>& renamed, const std::string& indent) {
  std::string text;
  for (const RenamedAtom& atom : renamed) {
    text += indent + padded(atom.before, kNameColumn, false) + padded(std::to_string(atom.residue), kResidueColumn, true) +
            "  " + atom.after + "\n";
  }
  return text;
}
