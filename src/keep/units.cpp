// Grouping the atom list into units. Every rule gives spans of lines that must not be cut
// apart; a unit ends where a cut is allowed: behind an atom record or an AFIX stretch, at a
// place that no span crosses.
#include "keep/units.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "keep/atomlookup.hpp"
#include "keep/fields.hpp"
#include "keep/headsame.hpp"
#include "keep/linespan.hpp"
#include "keep/recordfields.hpp"
#include "model/inputerror.hpp"
#include "model/integerpart.hpp"

namespace {

// Displacement values in this interval tie U to the previous atom's Ueq.
constexpr float kMostNegativeTie = -5.0f;
constexpr float kLeastNegativeTie = -0.5f;

// AFIX mn with n = 6 or 9: a rigid group, placed by its own refined position and orientation.
bool rigidgroup(int32_t afix) {
  const int32_t n = afix % 10;
  return n == 6 || n == 9;
}

const KeepLine& lineat(const KeepFile& file, int32_t line) { return file.lines[static_cast<size_t>(line)]; }

bool isinstruction(const KeepFile& file, int32_t line, std::string_view key) {
  return lineat(file, line).kind == LineKind::instruction && file.keyword(line) == key;
}

int32_t recordend(const KeepFile& file, int32_t line) { return lineat(file, line).recordend; }

[[noreturn]] void refuse(int32_t line, const std::string& what) {
  throw InputError(line + 1, what + " among the atoms (line " + std::to_string(line + 1) +
                                 ") would change its meaning after sorting");
}

void refuselines(const KeepFile& file) {
  for (int32_t line = file.liststart; line < file.listend; ++line) {
    const KeepLine& l = lineat(file, line);
    if (l.kind == LineKind::include) refuse(line, "An include line");
    if (l.kind != LineKind::instruction) continue;
    const std::string_view key = file.keyword(line);
    if (key == "SPEC" || key == "MOVE" || key == "DEFS") refuse(line, std::string(key));
    const auto fields = recordfields(file, line);
    const bool named = std::any_of(fields.begin() + 1, fields.end(), [](auto f) { return !isnumber(f); });
    if (key == "CONN" && !named) refuse(line, "CONN without atom names");
    if (key == "ANIS" && fields.size() < 2) refuse(line, "ANIS without a count or names");
  }
}

// The atoms of the list that a rule counts, in input order, for finding "the n-th that
// follows" and "how many stand between" without scanning.
class Counted {
 public:
  template <class Counts>
  Counted(const KeepFile& file, Counts counts) : file_(file), before_(file.atoms.size() + 1, 0) {
    for (size_t i = 0; i < file.atoms.size(); ++i) {
      const bool taken = !file.atoms[i].qpeak && counts(file.atoms[i]);
      if (taken) atoms_.push_back(static_cast<int32_t>(i));
      before_[i + 1] = before_[i] + (taken ? 1 : 0);
    }
  }

  // The last line of the n-th counted atom behind `line` (the last counted one when fewer
  // follow); -1 when none follows.
  int32_t nthafter(int32_t line, int32_t n) const {
    const auto first = std::upper_bound(atoms_.begin(), atoms_.end(), line,
                                        [this](int32_t l, int32_t atom) { return l < atomline(atom); });
    if (first == atoms_.end() || n < 1) return -1;
    const auto available = atoms_.end() - first;
    const int32_t atom = *(first + std::min<std::ptrdiff_t>(n, available) - 1);
    return recordend(file_, atomline(atom));
  }

  // How many counted atoms stand from atom `from` to atom `to`, both included.
  int32_t between(int32_t from, int32_t to) const {
    return before_[static_cast<size_t>(to) + 1] - before_[static_cast<size_t>(from)];
  }

 private:
  int32_t atomline(int32_t atom) const { return file_.atoms[static_cast<size_t>(atom)].line; }
  const KeepFile& file_;
  std::vector<int32_t> atoms_;
  std::vector<int32_t> before_;  // by atom: counted atoms in front of it
};

struct Rules {
  const KeepFile& file;
  const AtomLookup& lookup;
  Counted nonhydrogen;
  Counted isotropic;
  std::vector<LineSpan> spans;
  std::vector<int32_t> cutsafter;  // lines behind which a unit may end
  int32_t pinnedthrough = -1;      // the last line of the atoms governed from the head
  int32_t pinnedby = -1;           // the first head line that governs them
  std::vector<Warning> warnings;

  Rules(const KeepFile& f, const AtomLookup& l)
      : file(f),
        lookup(l),
        nonhydrogen(f, [](const KeepAtom& a) { return !a.hydrogen; }),
        isotropic(f, [](const KeepAtom& a) { return !a.hydrogen && a.ucount <= 1; }) {}

  int32_t residueat(int32_t line) const { return file.valueof(lineat(file, line).resi); }

  // The length of a SAME list: its names, a range counting its non-hydrogen atoms in the
  // first residue it addresses that holds the range (as the ranges are resolved).
  int32_t samelength(int32_t line) const {
    const auto fields = recordfields(file, line);
    auto residues = lookup.residues(fields.front(), residueat(line));
    if (residues.empty()) residues.push_back(residueat(line));
    int32_t length = 0;
    for (size_t i = 1; i < fields.size(); ++i) {
      const bool ranged = (i + 1 < fields.size() && (fields[i + 1] == ">" || fields[i + 1] == "<")) ||
                          fields[i - 1] == ">" || fields[i - 1] == "<";
      if (isnumber(fields[i]) || fields[i] == ">" || fields[i] == "<" || ranged) continue;
      ++length;
    }
    for (const NameRange& range : namedranges(fields)) {
      for (const int32_t residue : residues) {
        const auto atoms = rangeatoms(lookup, range, residue);
        if (!atoms) continue;
        length += nonhydrogen.between(atoms->first, atoms->second);
        break;
      }
    }
    return length;
  }

  void afixstretches() {
    int32_t pivot = -1;  // the last atom line in front of the stretch
    int32_t start = -1;
    int32_t lastreal = -1;
    auto close = [&] {
      if (start < 0) return;
      spans.push_back({pivot >= 0 ? pivot : start, lastreal, start});
      cutsafter.push_back(lastreal);
      start = -1;
    };
    int32_t lastatom = -1;
    for (int32_t line = file.liststart; line < file.listend; ++line) {
      const KeepLine& l = lineat(file, line);
      const bool afix = isinstruction(file, line, "AFIX");
      // A rigid group opens a stretch of its own, even where another group was left open.
      if (l.kind == LineKind::qpeak || (afix && (l.value == 0 || rigidgroup(l.value)))) close();
      if (afix && l.value != 0 && start < 0) {
        start = line;
        // A rigid group rides on no atom: the atom before it stays free.
        pivot = rigidgroup(l.value) ? -1 : lastatom;
      }
      if (start >= 0 && !iscontextline(file, line)) lastreal = line;
      if (l.kind == LineKind::atom) lastatom = line;
    }
    close();
  }

  void tiedatoms() {
    int32_t previous = -1;
    for (const KeepAtom& atom : file.atoms) {
      if (atom.qpeak) continue;
      const bool tied = atom.afix == 0 && atom.ucount >= 1 && atom.u >= kMostNegativeTie && atom.u <= kLeastNegativeTie;
      if (tied && previous >= 0) spans.push_back({previous, recordend(file, atom.line), atom.line});
      previous = atom.line;
    }
  }

  // SAME groups and ANIS n: in the head they govern the first atoms of the list.
  void governingcounts() {
    for (int32_t line = 0; line < file.listend; line = recordend(file, line) + 1) {
      int32_t last = -1;
      int32_t through = -1;
      if (isinstruction(file, line, "SAME")) {
        int32_t longest = 0;
        for (last = line; ; last = recordend(file, last) + 1) {
          longest = std::max(longest, samelength(last));
          const int32_t next = recordend(file, last) + 1;
          if (next >= file.listend || !isinstruction(file, next, "SAME")) break;
        }
        through = nonhydrogen.nthafter(recordend(file, last), longest);
      } else if (isinstruction(file, line, "ANIS")) {
        const auto fields = recordfields(file, line);
        last = line;
        if (fields.size() >= 2 && isnumber(fields[1])) {
          through = isotropic.nthafter(recordend(file, line), integerpart(numbervalue(fields[1])));
        }
      } else if (isinstruction(file, line, "HFIX") && line >= file.liststart) {
        hfixspan(line);
      }
      if (last >= 0 && through >= 0) {
        if (line < file.liststart) {
          if (auto warning = headsamewarning(file, line, last, through)) warnings.push_back(std::move(*warning));
          if (pinnedby < 0) pinnedby = line;
          pinnedthrough = std::max(pinnedthrough, through);
        } else {
          spans.push_back({line, through, line});
        }
      }
      if (last >= 0) line = last;
    }
    if (pinnedthrough >= 0) spans.push_back({file.liststart, pinnedthrough, pinnedby});
  }

  void hfixspan(int32_t line) {
    LineSpan span{line, recordend(file, line), line};
    const auto fields = recordfields(file, line);
    const auto residues = lookup.residues(fields.front(), residueat(line));
    for (size_t i = 1; i < fields.size(); ++i) {
      if (isnumber(fields[i])) continue;
      for (const int32_t residue : residues) {
        const int32_t atom = lookup.find(fields[i], residue);
        if (atom < 0) continue;
        const int32_t at = file.atoms[static_cast<size_t>(atom)].line;
        span.first = std::min(span.first, at);
        span.last = std::max(span.last, recordend(file, at));
      }
    }
    spans.push_back(span);
  }
};

// Cuts that no span crosses: a cut in front of line b is crossed by [first, last] when
// first < b <= last.
std::vector<uint8_t> crossed(const KeepFile& file, const std::vector<LineSpan>& spans) {
  std::vector<int32_t> change(file.lines.size() + 2, 0);
  for (const LineSpan& span : spans) {
    if (span.first >= span.last) continue;
    ++change[static_cast<size_t>(span.first) + 1];
    --change[static_cast<size_t>(span.last) + 1];
  }
  std::vector<uint8_t> blocked(file.lines.size() + 1, 0);
  int32_t open = 0;
  for (size_t b = 0; b < blocked.size(); ++b) {
    open += change[b];
    blocked[b] = open > 0 ? 1 : 0;
  }
  return blocked;
}

// A range that the residues of its instruction's class resolve to different names keeps its
// text, so in each residue its atoms and everything between them stay as they are.
std::vector<LineSpan> classranges(const KeepFile& file, const std::vector<RangeUse>& ranges) {
  std::vector<LineSpan> spans;
  for (const RangeUse& use : ranges) {
    if (use.sameeverywhere) continue;
    for (const auto& atoms : use.atoms) {
      if (atoms.empty()) continue;
      const auto [first, last] = std::minmax_element(atoms.begin(), atoms.end());
      spans.push_back({file.atoms[static_cast<size_t>(*first)].line,
                       recordend(file, file.atoms[static_cast<size_t>(*last)].line), use.line});
    }
  }
  return spans;
}

// By unit, the rule line that holds it in a fixed order: the earliest of the spans that start in it.
std::vector<int32_t> heldby(const UnitSplit& split, const std::vector<LineSpan>& spans, size_t lines) {
  std::vector<int32_t> unitofline(lines, -1);
  for (size_t u = 0; u < split.units.size(); ++u) {
    for (int32_t line = split.units[u].first; line <= split.units[u].last; ++line) {
      unitofline[static_cast<size_t>(line)] = static_cast<int32_t>(u);
    }
  }
  std::vector<int32_t> held(split.units.size(), -1);
  for (const LineSpan& span : spans) {
    if (span.rule < 0 || span.first >= span.last) continue;
    const int32_t unit = unitofline[static_cast<size_t>(span.last)];
    if (unit < 0) continue;
    int32_t& by = held[static_cast<size_t>(unit)];
    if (by < 0 || span.rule < by) by = span.rule;
  }
  return held;
}

Unit trimmed(const KeepFile& file, int32_t from, int32_t to) {
  Unit unit{from, to, false};
  // A residue without atoms is declared where it stands, in front of the unit's atoms.
  auto dropped = [&](int32_t line) { return iscontextline(file, line) && !lineat(file, line).emptyresidue; };
  while (unit.first < to && dropped(unit.first)) ++unit.first;
  while (unit.last > unit.first && dropped(unit.last)) --unit.last;
  return unit;
}

}  // namespace

bool iscontextline(const KeepFile& file, int32_t line) {
  line = lineat(file, line).record;  // a continuation goes with its record
  const KeepLine& l = lineat(file, line);
  if (l.kind != LineKind::instruction) return false;
  const std::string_view key = file.keyword(line);
  return key == "PART" || key == "RESI" || (key == "AFIX" && l.value == 0);
}

UnitSplit findunits(const KeepFile& file) {
  const AtomLookup lookup(file);
  return findunits(file, lookup, rangeuses(file, lookup));
}

UnitSplit findunits(const KeepFile& file, const AtomLookup& lookup, const std::vector<RangeUse>& ranges) {
  refuselines(file);
  Rules rules(file, lookup);
  rules.afixstretches();
  rules.tiedatoms();
  rules.governingcounts();
  const auto held = classranges(file, ranges);
  rules.spans.insert(rules.spans.end(), held.begin(), held.end());
  for (const KeepAtom& atom : file.atoms) {
    if (!atom.qpeak) rules.cutsafter.push_back(recordend(file, atom.line));
  }

  std::vector<uint8_t> cut(file.lines.size() + 1, 0);
  for (const int32_t line : rules.cutsafter) cut[static_cast<size_t>(line) + 1] = 1;
  const auto blocked = crossed(file, rules.spans);

  UnitSplit split;
  split.unitofatom.assign(file.atoms.size(), -1);
  std::vector<int32_t> pending;  // atoms of the unit being gathered
  int32_t start = file.liststart;
  bool hasatom = false;
  for (int32_t line = file.liststart; line < file.listend; ++line) {
    const int32_t atom = file.atomat[static_cast<size_t>(line)];
    if (atom >= 0) pending.push_back(atom);
    if (atom >= 0 && !file.atoms[static_cast<size_t>(atom)].qpeak) hasatom = true;
    const auto b = static_cast<size_t>(line) + 1;
    if (!hasatom || cut[b] == 0 || (blocked[b] != 0 && line + 1 < file.listend)) continue;
    for (const int32_t a : pending) split.unitofatom[static_cast<size_t>(a)] = static_cast<int32_t>(split.units.size());
    split.units.push_back(trimmed(file, start, line));
    pending.clear();
    start = line + 1;
    hasatom = false;
  }
  if (hasatom) {
    for (const int32_t a : pending) split.unitofatom[static_cast<size_t>(a)] = static_cast<int32_t>(split.units.size());
    split.units.push_back(trimmed(file, start, file.listend - 1));
    start = file.listend;
  }
  split.endpart = start;
  if (rules.pinnedthrough >= 0 && !split.units.empty()) split.units.front().pinned = true;
  split.heldby = heldby(split, rules.spans, file.lines.size());
  split.warnings = std::move(rules.warnings);
  return split;
}
