// The class is the keyword's suffix when it is no residue number and not "*"; it compares
// upper-cased, as the residue classes are kept.
#include "keep/headsame.hpp"

#include <cstddef>
#include <string>
#include <string_view>

#include "keep/fields.hpp"

namespace {

std::string classof(const KeepFile& file, int32_t residue) {
  const auto found = file.residueclass.find(residue);
  return residue == 0 || found == file.residueclass.end() ? std::string() : found->second;
}

// The residue class a SAME keyword names by its suffix, empty for none.
std::string suffixclass(const KeepFile& file, int32_t line) {
  const auto fields = splitfields(meaningful(file.linetext(line)));
  const std::string_view keyword = fields.empty() ? std::string_view() : fields.front();
  const size_t bar = keyword.find('_');
  if (bar == std::string_view::npos) return {};
  const std::string_view suffix = keyword.substr(bar + 1);
  if (suffix.empty() || suffix == "*" || isnumber(suffix)) return {};
  return uppercased(suffix);
}

// The first atom of the list in a residue of `wanted`, -1 when no residue is of that class.
int32_t firstofclass(const KeepFile& file, const std::string& wanted) {
  for (size_t a = 0; a < file.atoms.size(); ++a) {
    if (classof(file, file.atoms[a].residue) == wanted) return static_cast<int32_t>(a);
  }
  return -1;
}

// The first governed atom other than hydrogen that is not of `wanted`, -1 when all are.
int32_t firststranger(const KeepFile& file, int32_t through, const std::string& wanted) {
  for (size_t a = 0; a < file.atoms.size() && file.atoms[a].line <= through; ++a) {
    const KeepAtom& atom = file.atoms[a];
    if (atom.qpeak || atom.hydrogen) continue;
    if (classof(file, atom.residue) != wanted) return static_cast<int32_t>(a);
  }
  return -1;
}

}  // namespace

std::optional<Warning> headsamewarning(const KeepFile& file, int32_t first, int32_t last, int32_t through) {
  for (int32_t line = first; line <= last; line = file.lines[static_cast<size_t>(line)].recordend + 1) {
    if (file.keyword(line) != "SAME") continue;
    const std::string wanted = suffixclass(file, line);
    if (wanted.empty()) continue;
    const int32_t member = firstofclass(file, wanted);
    const int32_t stranger = firststranger(file, through, wanted);
    if (member < 0 || stranger < 0) continue;
    const KeepAtom& atom = file.atoms[static_cast<size_t>(stranger)];
    const int32_t resi = file.lines[static_cast<size_t>(file.atoms[static_cast<size_t>(member)].line)].resi;
    const std::string keyword(splitfields(meaningful(file.linetext(line))).front());
    return Warning{line + 1, keyword + " stands before the first atom, so it governs the first atoms of the list, from " +
                                 atom.name + " on line " + std::to_string(atom.line + 1) + ", which are not of class " +
                                 wanted + ": it most likely belongs before the first " + wanted + " residue (RESI on line " +
                                 std::to_string(resi + 1) + ")"};
  }
  return std::nullopt;
}
