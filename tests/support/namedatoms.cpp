// Names are resolved by the keep reader's look-up; ranges by its resolver.
#include "support/namedatoms.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <set>
#include <string_view>

#include "keep/atomlookup.hpp"
#include "keep/fields.hpp"
#include "keep/keepreader.hpp"
#include "keep/ranges.hpp"
#include "keep/recordfields.hpp"
#include "keep/units.hpp"

namespace {

// Instructions whose fields are never atoms' names, though one may read like one (SFAC SN
// beside an atom named Sn).
constexpr std::array<std::string_view, 24> kNoNames{"CELL", "ZERR", "LATT", "SYMM", "SFAC", "UNIT", "DISP", "EQIV",
                                                    "FVAR", "WGHT", "L.S.", "CGLS", "PLAN", "FMAP", "LIST", "ACTA",
                                                    "TEMP", "SIZE", "HKLF", "END ", "SUMP", "OMIT", "SHEL", "WPDB"};

// Instructions whose atoms describe() sorts before joining them, so that listing the same atoms in
// another order gives the same text. For a keyword not listed here the order of the names counts
// as a difference.
constexpr std::array<std::string_view, 10> kSets{"SIMU", "DELU", "RIGU", "ISOR", "FLAT",
                                                 "CHIV", "EADP", "EXYZ", "HFIX", "ANIS"};

std::string atomtext(const KeepFile& file, int32_t a) {
  const KeepAtom& atom = file.atoms[static_cast<size_t>(a)];
  return atom.key + "_" + std::to_string(atom.residue);
}

using AtomText = std::string (*)(const KeepFile&, int32_t);

// Besides fitting AtomText, this function's address tells describe() that it is working by site,
// so namedsites must pass exactly this function.
std::string sitetext(const KeepFile& file, int32_t a) { return atomsite(file, a); }

// A symmetry suffix ("_$2") belongs to the name as the instruction writes it, not to the atom.
std::string withsymmetry(std::string atom, std::string_view field) {
  // With the field "o1_$2" the mark is at 2, and "_$2" is added in capitals to the atom's text; a
  // field without "_$" leaves the text as it is.
  const size_t mark = field.find("_$");
  return mark == std::string_view::npos ? atom : atom + uppercased(field.substr(mark));
}

// Declared ahead because namedatoms and namedsites use it before its definition. The parameter
// hides the function atomtext within describe().
std::vector<std::string> describe(const std::string& text, AtomText atomtext);

// How many atoms a SAME line names, its ranges counted by their atoms.
size_t samecount(const std::vector<std::string_view>& fields, const std::map<std::pair<int32_t, size_t>, size_t>& ranged,
                 int32_t line) {
  // Ranges are keyed by the index of their ">" field, one past the first name. In "SAME C1 > C5
  // N1", f = 1 finds the range at field 2, adds its atoms, and the two steps here plus the loop's
  // own lead to N1 at field 4. Numeric fields name no atom and are passed over.
  size_t count = 0;
  for (size_t f = 1; f < fields.size(); ++f) {
    const auto found = ranged.find({line, f + 1});
    if (found != ranged.end()) {
      count += found->second;
      f += 2;
    } else if (!isnumber(fields[f])) {
      ++count;
    }
  }
  return count;
}

}  // namespace

// Fields are taken from index 1, past the name, so a renamed atom keeps the same site. They are
// joined as written: the same coordinate with another number of digits gives another site.
std::string atomsite(const KeepFile& file, int32_t a) {
  const KeepAtom& atom = file.atoms[static_cast<size_t>(a)];
  std::string site = std::to_string(atom.residue) + "|" + std::to_string(atom.part) + "|";
  const auto fields = recordfields(file, atom.line);
  for (size_t f = 1; f < fields.size(); ++f) site += std::string(fields[f]) + " ";
  return site;
}

std::vector<std::string> namedatoms(const std::string& text) { return describe(text, atomtext); }
std::vector<std::string> namedsites(const std::string& text) { return describe(text, sitetext); }

std::vector<std::string> governedsites(const std::string& text) {
  const KeepFile file = readkeep(text);
  const AtomLookup lookup(file);
  std::map<std::pair<int32_t, size_t>, size_t> ranged;  // by line and ">" field: its atoms
  // A range may stand for atoms in several residues; the count is taken from the first of them.
  for (const RangeUse& use : rangeuses(file, lookup)) ranged[{use.line, use.range.field}] = use.atoms.front().size();
  std::vector<std::string> lines;
  std::vector<int32_t> after(file.lines.size() + 1, static_cast<int32_t>(file.atoms.size()));  // by line: first atom from it on
  for (int32_t a = static_cast<int32_t>(file.atoms.size()) - 1; a >= 0; --a) after[static_cast<size_t>(file.atoms[static_cast<size_t>(a)].line)] = a;
  // Going backwards carries each atom's index to the lines in front of it, up to the atom before.
  for (int32_t line = static_cast<int32_t>(file.lines.size()) - 1; line >= 0; --line) {
    after[static_cast<size_t>(line)] = std::min(after[static_cast<size_t>(line)], after[static_cast<size_t>(line) + 1]);
  }
  // Hydrogens never become the atom before, so several hydrogens in a row after C1 are all told as
  // standing after C1. Q-peaks are skipped altogether.
  int32_t before = -1;  // the last atom other than hydrogen
  for (int32_t a = 0; a < static_cast<int32_t>(file.atoms.size()); ++a) {
    const KeepAtom& atom = file.atoms[static_cast<size_t>(a)];
    if (atom.qpeak) continue;
    if (atom.afix != 0) {
      lines.push_back("AFIX " + std::to_string(atom.afix) + ": " + atomsite(file, a) + " after " +
                      (before < 0 ? std::string("none") : atomsite(file, before)));
    }
    // Set only after the atom's own line is made, since otherwise it would be told as standing
    // after itself.
    if (!atom.hydrogen) before = a;
  }
  for (int32_t line = 0; line < file.listend; ++line) {
    const KeepLine& l = file.lines[static_cast<size_t>(line)];
    const std::string_view key = file.keyword(line);
    // A record is taken once, at the line where it starts.
    if (l.kind != LineKind::instruction || l.record != line || (key != "SAME" && key != "ANIS")) continue;
    const auto fields = recordfields(file, line);
    size_t count = 0;
    if (key == "ANIS") {
      // Only ANIS with a single number governs by position; ANIS alone or with names is left out
      // here.
      if (fields.size() != 2 || !isnumber(fields[1])) continue;
      count = static_cast<size_t>(numbervalue(fields[1]));
    } else {
      count = samecount(fields, ranged, line);
    }
    // Appended piece by piece: g++ 12 misreads a chain of + on a string here as an overflow.
    std::string governed(key);
    governed += " (";
    governed += std::to_string(count);
    governed += "):";
    // Only atoms that are listed use up the count: Q-peaks and hydrogens do not, nor, for ANIS,
    // atoms whose ucount is not 1. When the atoms run out first, fewer sites follow than the
    // number in the heading.
    for (int32_t a = after[static_cast<size_t>(line)]; a < static_cast<int32_t>(file.atoms.size()) && count > 0; ++a) {
      const KeepAtom& atom = file.atoms[static_cast<size_t>(a)];
      if (atom.qpeak || atom.hydrogen || (key == "ANIS" && atom.ucount != 1)) continue;
      governed += ' ';
      governed += atomsite(file, a);
      --count;
    }
    lines.push_back(governed);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

namespace {

std::vector<std::string> describe(const std::string& text, AtomText atomtext) {
  const KeepFile file = readkeep(text);
  const AtomLookup lookup(file);
  std::map<std::pair<int32_t, size_t>, const RangeUse*> ranged;  // by line and ">" field
  const std::vector<RangeUse> uses = rangeuses(file, lookup);
  // The map points into `uses`, which therefore has to stay unchanged and alive while the map is
  // used.
  for (const RangeUse& use : uses) ranged[{use.line, use.range.field}] = &use;
  std::set<int32_t> inhabited;  // an instruction working in an empty residue names nothing
  for (const KeepAtom& atom : file.atoms) inhabited.insert(atom.residue);
  std::vector<std::string> lines;
  for (int32_t line = 0; line < file.listend; ++line) {
    const KeepLine& l = file.lines[static_cast<size_t>(line)];
    if (l.kind != LineKind::instruction || l.record != line || iscontextline(file, line)) continue;
    const std::string_view key = file.keyword(line);
    if (key == "REM " || key == "TITL") continue;
    const auto fields = recordfields(file, line);
    const bool set = std::find(kSets.begin(), kSets.end(), key) != kSets.end();
    const int32_t inforce = file.valueof(l.resi);
    std::string described = uppercased(fields.front());
    // Each inhabited residue adds its own section, opened by " |", so the same instruction working
    // in two residues is told twice, with the names looked up afresh in each.
    for (const int32_t residue : lookup.residues(fields.front(), inforce)) {
      if (!inhabited.contains(residue)) continue;
      std::vector<std::string> named;
      for (size_t f = 1; f < fields.size(); ++f) {
        const auto found = ranged.find({line, f + 1});
        if (found != ranged.end()) {
          const RangeUse& use = *found->second;
          const auto at = std::find(use.residues.begin(), use.residues.end(), residue);
          // A range that does not reach this residue adds nothing, but its three fields are still
          // stepped over.
          if (at != use.residues.end()) {
            for (const int32_t a : use.atoms[static_cast<size_t>(at - use.residues.begin())]) named.push_back(atomtext(file, a));
          }
          f += 2;
          continue;
        }
        // Numbers and the fields of the kNoNames instructions skip the look-up and are told by
        // their text in capitals.
        const bool noname = isnumber(fields[f]) || std::find(kNoNames.begin(), kNoNames.end(), key) != kNoNames.end();
        const int32_t atom = noname ? -1 : lookup.find(fields[f], residue);
        if (atom >= 0) {
          named.push_back(withsymmetry(atomtext(file, atom), fields[f]));
        } else if (!noname && atomtext == sitetext && !fields[f].starts_with('$')) {
          named.push_back("(no atom)");  // told by site, a name that finds no atom here is only that
        } else {
          named.push_back(uppercased(fields[f]));
        }
      }
      if (set) std::sort(named.begin(), named.end());
      described += " |";
      for (const std::string& name : named) described += " " + name;
    }
    lines.push_back(described);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace

std::string differences(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  std::vector<std::string> gone, made;
  // set_difference needs both lists sorted, as the functions above return them. It also counts
  // duplicates: a line found twice before and once after is reported once as gone.
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(made));
  std::string text;
  for (size_t i = 0; i < std::min<size_t>(gone.size(), 3); ++i) text.append("before only: ").append(gone[i]).append("\n");
  for (size_t i = 0; i < std::min<size_t>(made.size(), 3); ++i) text.append("after only: ").append(made[i]).append("\n");
  return text;
}
