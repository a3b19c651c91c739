// Only the head is read: instructions behind the atoms take no part in the model.
#include "keep/keepsymmetry.hpp"

#include <cstdio>
#include <string>

#include "keep/bondradii.hpp"
#include "keep/fields.hpp"
#include "model/inputerror.hpp"
#include "model/integerpart.hpp"
#include "symmetry/symmetryops.hpp"

namespace {

// The text after the keyword, without a comment and surrounding blanks.
std::string_view aftertheword(std::string_view line) {
  const std::string_view text = meaningful(line);
  const size_t end = text.find_first_of(" \t");
  if (end == std::string_view::npos) return {};
  const size_t begin = text.find_first_not_of(" \t", end);
  if (begin == std::string_view::npos) return {};
  // The search for the last non-blank cannot fail here, since a non-blank was found at begin. For
  // "LATT  -1 " begin is 6 and the last non-blank 7, so two characters, "-1", are returned.
  return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
}

// A LATT line without a value is no error: the lattice keeps its default type and only gets its
// line number. Just the first field is read, and one that is not a number throws.
Lattice latticeof(const KeepFile& file, int32_t line) {
  const std::string_view text = aftertheword(file.linetext(line));
  const std::vector<std::string_view> fields = splitfields(text);
  Lattice lattice;
  lattice.line = line + 1;
  if (fields.empty()) return lattice;
  if (!isnumber(fields.front())) {
    throw InputError(line + 1, "LATT " + std::string(fields.front()) + " is no lattice type (1 to 7, or -1 to -7)");
  }
  lattice.n = integerpart(numbervalue(fields.front()));
  return lattice;
}

// Used for the error message only: %g drops trailing zeros, so 90.0 reads "90", and the blank goes
// in front of every value but the first.
std::string celltext(const CellValues& cell) {
  std::string text;
  char value[32];
  for (const float v : cell) {
    std::snprintf(value, sizeof value, "%s%g", text.empty() ? "" : " ", static_cast<double>(v));
    text += value;
  }
  return text;
}

}  // namespace

gemmi::GroupOps keepsymmetry(const KeepFile& file) {
  std::vector<SymmText> symm;
  Lattice lattice;
  for (int32_t i = 0; i < file.liststart; ++i) {
    if (file.lines[static_cast<size_t>(i)].kind != LineKind::instruction) continue;
    const std::string_view key = file.keyword(i);
    if (key == "SYMM") symm.push_back({i + 1, aftertheword(file.linetext(i))});
    // Each operator is read and tested against the cell as soon as it is met, so that the error
    // names its own line, counted from 1.
    if (key == "SYMM" && !fitscell(symmop(symm.back().text, i + 1), file.cell)) {
      throw InputError(i + 1, "SYMM " + std::string(symm.back().text) + " is no symmetry of the cell " + celltext(file.cell));
    }
    if (key == "LATT") lattice = latticeof(file, i);
  }
  // Combined only after the loop, because a LATT line may also stand behind the SYMM lines.
  return groupops(symm, lattice);
}

KeepSymmetryAtoms keepsymmetryatoms(const KeepFile& file, std::span<const int32_t> sorted) {
  const BondRule rule = bondradii(file, sorted);
  KeepSymmetryAtoms out;
  for (size_t p = 0; p < sorted.size(); ++p) {
    const KeepAtom& atom = file.atoms[static_cast<size_t>(sorted[p])];
    out.x.push_back(atom.x);
    out.y.push_back(atom.y);
    out.z.push_back(atom.z);
    // The bond rule counts atoms from 1, the arrays here from 0: the atom at p = 0 has its radius
    // and part at 1.
    out.radius.push_back(rule.radius[p + 1]);
    out.part.push_back(rule.part[p + 1]);
    out.hydrogen.push_back(atom.hydrogen ? 1 : 0);
  }
  return out;
}
