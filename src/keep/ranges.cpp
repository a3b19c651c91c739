// Resolving the atom ranges of instructions.
#include "keep/ranges.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "keep/recordfields.hpp"
#include "model/inputerror.hpp"

// Turns the ">" and "<" signs in an instruction's fields into runs of atom indices, residue by
// residue. rangeuses drives it: it splits each record, picks the residues addressed, has
// rangeatoms look up both ends in each, and listed fills in what lies between. Ranges are held in
// input order whichever sign was written, with the direction kept apart. The names are views into
// the file's text, so the KeepFile must outlive the results.
std::vector<NameRange> namedranges(const std::vector<std::string_view>& fields) {
  std::vector<NameRange> ranges;
  // A sign needs a field on both sides, so the first and last fields are passed over; i + 1 also
  // keeps an empty list from wrapping below zero.
  for (size_t i = 1; i + 1 < fields.size(); ++i) {
    if (fields[i] == ">") ranges.push_back({fields[i - 1], fields[i + 1], i, false});
    if (fields[i] == "<") ranges.push_back({fields[i + 1], fields[i - 1], i, true});
  }
  return ranges;
}

std::optional<std::pair<int32_t, int32_t>> rangeatoms(const AtomLookup& lookup, const NameRange& range,
                                                      int32_t residue) {
  const int32_t from = lookup.find(range.from, residue);
  const int32_t to = lookup.find(range.to, residue);
  if (from < 0 || to < 0) return std::nullopt;
  // Lower index first, whichever end was named first, since listed counts upwards and includes
  // both ends.
  return std::minmax(from, to);
}

bool countsnonhydrogen(const KeepFile& file, int32_t line) { return file.keyword(line) == "SAME"; }

namespace {

bool takesranges(const KeepFile& file, int32_t line) {
  const KeepLine& l = file.lines[static_cast<size_t>(line)];
  const std::string_view key = file.keyword(line);
  // Only a record's first line counts, or its continuation lines would be resolved again. REM and
  // TITL hold free text, where ">" need not mean a range.
  return l.kind == LineKind::instruction && l.record == line && key != "REM " && key != "TITL";
}

std::vector<int32_t> listed(const KeepFile& file, int32_t line, const NameRange& range,
                            std::pair<int32_t, int32_t> ends) {
  std::vector<int32_t> atoms;
  const bool nonhydrogen = countsnonhydrogen(file, line);
  for (int32_t a = ends.first; a <= ends.second; ++a) {
    const KeepAtom& atom = file.atoms[static_cast<size_t>(a)];
    if (atom.qpeak || (nonhydrogen && atom.hydrogen)) continue;
    atoms.push_back(a);
  }
  // With ends 4 and 6, "<" gives 6, 5, 4.
  if (range.backwards) std::reverse(atoms.begin(), atoms.end());
  return atoms;
}

std::vector<std::string> namesof(const KeepFile& file, const std::vector<int32_t>& atoms) {
  std::vector<std::string> names;
  for (const int32_t a : atoms) names.push_back(file.atoms[static_cast<size_t>(a)].key);
  return names;
}

[[noreturn]] void refuse(int32_t line, const NameRange& range) {
  // For "<" the ends were swapped on reading, so they are swapped back to quote the range as
  // written.
  const std::string text = range.backwards ? std::string(range.to) + " < " + std::string(range.from)
                                           : std::string(range.from) + " > " + std::string(range.to);
  throw InputError(line + 1, "the range " + text +
                                 " (line " + std::to_string(line + 1) +
                                 ") names no atom, so what it stands for is not known");
}

}  // namespace

std::vector<RangeUse> rangeuses(const KeepFile& file, const AtomLookup& lookup) {
  std::set<int32_t> inhabited;  // residues that hold an atom
  for (const KeepAtom& atom : file.atoms) {
    if (!atom.qpeak) inhabited.insert(atom.residue);
  }
  std::vector<RangeUse> uses;
  for (int32_t line = 0; line < file.listend; ++line) {
    if (!takesranges(file, line)) continue;
    const auto fields = recordfields(file, line);
    const auto ranges = namedranges(fields);
    if (ranges.empty()) continue;
    const int32_t inforce = file.valueof(file.lines[static_cast<size_t>(line)].resi);
    std::vector<int32_t> residues = lookup.residues(fields.front(), inforce);
    // Of several residues (a class, or all), those without atoms have nothing to resolve; a
    // single one is the place names are read from, even when it holds no atom itself
    // (C3_2 > C1_2 where residue 0 holds none).
    if (residues.size() > 1) std::erase_if(residues, [&](int32_t r) { return !inhabited.contains(r); });
    for (const NameRange& range : ranges) {
      RangeUse use{line, range, {}, {}, true};
      for (const int32_t r : residues) {
        const auto ends = rangeatoms(lookup, range, r);
        if (!ends) continue;
        use.residues.push_back(r);
        use.atoms.push_back(listed(file, line, range, *ends));
        // Comparing with the first residue's names is enough: C1 C2 C3 there and C1 C3 here makes
        // it false for good.
        use.sameeverywhere = use.sameeverywhere && namesof(file, use.atoms.back()) == namesof(file, use.atoms.front());
      }
      // A range is refused only if there were residues to try; with none left, it is dropped
      // silently.
      if (use.residues.empty() && !residues.empty()) refuse(line, range);
      if (!use.residues.empty()) uses.push_back(std::move(use));
    }
  }
  return uses;
}
