// Resolving the atom ranges of instructions into spans of lines.
#include "keep/ranges.hpp"

#include <algorithm>
#include <utility>

#include "keep/recordfields.hpp"

std::vector<NameRange> namedranges(const std::vector<std::string_view>& fields) {
  std::vector<NameRange> ranges;
  for (size_t i = 1; i + 1 < fields.size(); ++i) {
    if (fields[i] == ">") ranges.push_back({fields[i - 1], fields[i + 1]});
    if (fields[i] == "<") ranges.push_back({fields[i + 1], fields[i - 1]});
  }
  return ranges;
}

std::optional<std::pair<int32_t, int32_t>> rangeatoms(const AtomLookup& lookup, const NameRange& range,
                                                      int32_t residue) {
  const int32_t from = lookup.find(range.from, residue);
  const int32_t to = lookup.find(range.to, residue);
  if (from < 0 || to < 0) return std::nullopt;
  return std::minmax(from, to);
}

namespace {

bool takesranges(const KeepFile& file, int32_t line) {
  const KeepLine& l = file.lines[static_cast<size_t>(line)];
  const std::string_view key = file.keyword(line);
  return l.kind == LineKind::instruction && key != "REM " && key != "TITL";
}

}  // namespace

std::vector<LineSpan> rangespans(const KeepFile& file, const AtomLookup& lookup,
                                 std::vector<std::string>& warnings) {
  std::vector<LineSpan> spans;
  for (int32_t line = 0; line < file.listend; ++line) {
    if (!takesranges(file, line)) continue;
    const auto fields = recordfields(file, line);
    const auto ranges = namedranges(fields);
    if (ranges.empty()) continue;
    const int32_t inforce = file.valueof(file.lines[static_cast<size_t>(line)].resi);
    const auto residues = lookup.residues(fields.front(), inforce);
    for (const NameRange& range : ranges) {
      bool found = false;
      for (const int32_t r : residues) {
        const auto atoms = rangeatoms(lookup, range, r);
        if (!atoms) continue;
        found = true;
        const KeepAtom& last = file.atoms[static_cast<size_t>(atoms->second)];
        spans.push_back({file.atoms[static_cast<size_t>(atoms->first)].line,
                         file.lines[static_cast<size_t>(last.line)].recordend});
      }
      if (!found) {
        warnings.push_back("line " + std::to_string(line + 1) + ": no atoms found for the range " +
                           std::string(range.from) + " > " + std::string(range.to));
      }
    }
  }
  return spans;
}
