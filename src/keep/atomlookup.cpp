// Atom look-up by residue and name: one hash map, so that resolving every name of every
// instruction costs no scan of the atoms.
#include "keep/atomlookup.hpp"

#include <algorithm>

#include "keep/fields.hpp"
#include "model/integerpart.hpp"

namespace {

// The newline keeps name and residue apart: without it, "C1" in residue 12 and "C11" in residue 2
// would both give "C112".
std::string lookupkey(std::string_view upper, int32_t residue) {
  std::string key(upper);
  key += '\n';
  key += std::to_string(residue);
  return key;
}

}  // namespace

AtomLookup::AtomLookup(const KeepFile& file) : file_(file) {
  numbers_.push_back(0);
  for (const auto& [number, name] : file.residueclass) {
    // Residue 0 is already in the list; a second 0 would make neighbour step from 0 to 0.
    if (number != 0) numbers_.push_back(number);
    if (!name.empty()) byclass_[name].push_back(number);
  }
  std::sort(numbers_.begin(), numbers_.end());
}

void AtomLookup::fill() const {
  if (filled_) return;
  atoms_.reserve(file_.atoms.size());
  for (size_t i = 0; i < file_.atoms.size(); ++i) {
    const KeepAtom& atom = file_.atoms[i];
    // emplace leaves an existing key alone, so of two atoms with the same name and residue the
    // first in the list is found.
    atoms_.emplace(lookupkey(atom.key, atom.residue), static_cast<int32_t>(i));
  }
  filled_ = true;
}

// Steps through the sorted list, not by number: with residues 0, 3 and 7, step 1 from 3 gives 7.
// The result is -1 past either end or when the residue is not listed.
int32_t AtomLookup::neighbour(int32_t residue, int32_t step) const {
  const auto at = std::lower_bound(numbers_.begin(), numbers_.end(), residue);
  if (at == numbers_.end() || *at != residue) return -1;
  const auto index = (at - numbers_.begin()) + step;
  if (index < 0 || index >= static_cast<std::ptrdiff_t>(numbers_.size())) return -1;
  return numbers_[static_cast<size_t>(index)];
}

int32_t AtomLookup::find(std::string_view name, int32_t residue) const {
  std::string upper = uppercased(name);
  const size_t mark = upper.find('_');
  if (mark != std::string::npos) {
    const std::string suffix = upper.substr(mark + 1);
    upper.resize(mark);
    if (suffix == "+") {
      residue = neighbour(residue, 1);
    } else if (suffix == "-") {
      residue = neighbour(residue, -1);
    } else if (isnumber(suffix)) {
      residue = integerpart(numbervalue(suffix));
    }  // "_$n" names a symmetry equivalent of the same atom
  }
  fill();
  const auto found = atoms_.find(lookupkey(upper, residue));
  return found == atoms_.end() ? -1 : found->second;
}

std::vector<int32_t> AtomLookup::residues(std::string_view keyword, int32_t inforce) const {
  const size_t mark = keyword.find('_');
  if (mark == std::string_view::npos) return {inforce};
  const std::string suffix = uppercased(keyword.substr(mark + 1));
  if (suffix == "*") return numbers_;
  // Tested before the classes, so a suffix that reads as a number never selects a class.
  if (isnumber(suffix)) return {integerpart(numbervalue(suffix))};
  const auto found = byclass_.find(suffix);
  // An unknown class gives an empty list, not the residue in force.
  return found == byclass_.end() ? std::vector<int32_t>{} : found->second;
}
