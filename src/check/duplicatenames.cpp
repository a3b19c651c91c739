// Atoms are put in order of (residue, name), which gathers each name's atoms in input order;
// within a group, an atom clashes with another unless both stand in non-zero PARTs that
// differ. Counting the PARTs keeps a group of many linear.
#include "check/duplicatenames.hpp"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>

namespace {

// The atoms of `group` that share their name with another atom of their own PART or of
// PART 0, in input order.
std::vector<int32_t> clashing(const KeepFile& file, const std::vector<int32_t>& group) {
  std::map<int32_t, size_t> inpart;
  for (const int32_t a : group) ++inpart[file.atoms[static_cast<size_t>(a)].part];
  const size_t unparted = inpart[0];
  std::vector<int32_t> found;
  for (const int32_t a : group) {
    const int32_t part = file.atoms[static_cast<size_t>(a)].part;
    const bool clashes = part == 0 ? group.size() > 1 : unparted > 0 || inpart[part] > 1;
    if (clashes) found.push_back(a);
  }
  return found;
}

std::string linelist(const KeepFile& file, const std::vector<int32_t>& atoms) {
  std::string lines;
  for (size_t i = 0; i < atoms.size(); ++i) {
    if (i > 0) lines += i + 1 == atoms.size() ? " and " : ", ";
    lines += std::to_string(file.atoms[static_cast<size_t>(atoms[i])].line + 1);
  }
  return lines;
}

Warning duplicate(const KeepFile& file, const std::vector<int32_t>& atoms) {
  const KeepAtom& first = file.atoms[static_cast<size_t>(atoms.front())];
  const std::string where = first.residue == 0 ? "" : " in residue " + std::to_string(first.residue);
  return {file.atoms[static_cast<size_t>(atoms[1])].line + 1,
          std::to_string(atoms.size()) + " atoms are named " + first.name + where + " (lines " + linelist(file, atoms) +
              "): an instruction naming " + first.name + " is ambiguous"};
}

}  // namespace

std::vector<Warning> duplicatenamewarnings(const KeepFile& file) {
  std::vector<int32_t> atoms;
  for (size_t a = 0; a < file.atoms.size(); ++a) {
    if (!file.atoms[a].qpeak) atoms.push_back(static_cast<int32_t>(a));
  }
  const auto samename = [&](int32_t x, int32_t y) {
    const KeepAtom& a = file.atoms[static_cast<size_t>(x)];
    const KeepAtom& b = file.atoms[static_cast<size_t>(y)];
    return a.residue == b.residue && a.key == b.key;
  };
  std::stable_sort(atoms.begin(), atoms.end(), [&](int32_t x, int32_t y) {
    const KeepAtom& a = file.atoms[static_cast<size_t>(x)];
    const KeepAtom& b = file.atoms[static_cast<size_t>(y)];
    return a.residue != b.residue ? a.residue < b.residue : a.key < b.key;
  });
  std::vector<Warning> warnings;
  for (auto first = atoms.begin(); first != atoms.end();) {
    const auto last = std::find_if_not(first, atoms.end(), [&](int32_t a) { return samename(*first, a); });
    if (last - first >= 2) {
      const std::vector<int32_t> clashes = clashing(file, std::vector<int32_t>(first, last));
      if (clashes.size() >= 2) warnings.push_back(duplicate(file, clashes));
    }
    first = last;
  }
  return warnings;
}
