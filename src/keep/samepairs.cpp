// Of consecutive SAME lines the first one's list is read; its names and ranges are resolved in
// the first residue it works in, as the units do when they count the atoms a SAME governs.
#include "keep/samepairs.hpp"

#include <algorithm>

#include "keep/fields.hpp"
#include "keep/ranges.hpp"
#include "keep/recordfields.hpp"

namespace {

bool issame(const KeepFile& file, int32_t line) {
  return file.lines[static_cast<size_t>(line)].kind == LineKind::instruction && file.keyword(line) == "SAME";
}

bool counted(const KeepAtom& atom) { return !atom.qpeak && !atom.hydrogen; }

// The atoms other than hydrogen that the SAME at `line` names, in its order.
std::vector<int32_t> named(const KeepFile& file, const AtomLookup& lookup, int32_t line) {
  const auto fields = recordfields(file, line);
  const auto residues = lookup.residues(fields.front(), file.valueof(file.lines[static_cast<size_t>(line)].resi));
  if (residues.empty()) return {};
  const int32_t residue = residues.front();
  std::vector<int32_t> atoms;
  for (size_t i = 1; i < fields.size(); ++i) {
    if (isnumber(fields[i])) continue;
    if (i + 2 < fields.size() && (fields[i + 1] == ">" || fields[i + 1] == "<")) {
      const bool backwards = fields[i + 1] == "<";
      const NameRange range{backwards ? fields[i + 2] : fields[i], backwards ? fields[i] : fields[i + 2], i + 1, backwards};
      const auto ends = rangeatoms(lookup, range, residue);
      if (!ends) return {};
      std::vector<int32_t> run;
      for (int32_t a = ends->first; a <= ends->second; ++a) {
        if (counted(file.atoms[static_cast<size_t>(a)])) run.push_back(a);
      }
      if (backwards) std::reverse(run.begin(), run.end());
      atoms.insert(atoms.end(), run.begin(), run.end());
      i += 2;
      continue;
    }
    const int32_t atom = lookup.find(fields[i], residue);
    if (atom < 0) return {};  // a list not understood pairs nothing
    if (counted(file.atoms[static_cast<size_t>(atom)])) atoms.push_back(atom);
  }
  return atoms;
}

}  // namespace

std::vector<int32_t> samecounterparts(const KeepFile& file, const AtomLookup& lookup) {
  std::vector<int32_t> counterpart(file.atoms.size(), -1);
  for (int32_t line = 0; line < file.listend; line = file.lines[static_cast<size_t>(line)].recordend + 1) {
    if (!issame(file, line)) continue;
    const std::vector<int32_t> names = named(file, lookup, line);
    int32_t last = line;  // the last line of the SAME lines in a row
    while (last + 1 < file.listend && issame(file, file.lines[static_cast<size_t>(last)].recordend + 1)) {
      last = file.lines[static_cast<size_t>(last)].recordend + 1;
    }
    const int32_t after = file.lines[static_cast<size_t>(last)].recordend;
    const auto first = std::partition_point(file.atoms.begin(), file.atoms.end(), [&](const KeepAtom& a) { return a.line <= after; });
    size_t n = 0;
    for (auto a = static_cast<size_t>(first - file.atoms.begin()); a < file.atoms.size() && n < names.size(); ++a) {
      if (counted(file.atoms[a])) counterpart[a] = names[n++];
    }
    line = last;
  }
  return counterpart;
}
