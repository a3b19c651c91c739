// Names are resolved by the keep reader's look-up; ranges by its resolver.
#include "support/namedatoms.hpp"

#include <algorithm>
#include <array>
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

constexpr std::array<std::string_view, 10> kSets{"SIMU", "DELU", "RIGU", "ISOR", "FLAT",
                                                 "CHIV", "EADP", "EXYZ", "HFIX", "ANIS"};

std::string atomtext(const KeepFile& file, int32_t a) {
  const KeepAtom& atom = file.atoms[static_cast<size_t>(a)];
  return atom.key + "_" + std::to_string(atom.residue);
}

}  // namespace

std::vector<std::string> namedatoms(const std::string& text) {
  const KeepFile file = readkeep(text);
  const AtomLookup lookup(file);
  std::map<std::pair<int32_t, size_t>, const RangeUse*> ranged;  // by line and ">" field
  const std::vector<RangeUse> uses = rangeuses(file, lookup);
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
    for (const int32_t residue : lookup.residues(fields.front(), inforce)) {
      if (!inhabited.contains(residue)) continue;
      std::vector<std::string> named;
      for (size_t f = 1; f < fields.size(); ++f) {
        const auto found = ranged.find({line, f + 1});
        if (found != ranged.end()) {
          const RangeUse& use = *found->second;
          const auto at = std::find(use.residues.begin(), use.residues.end(), residue);
          if (at != use.residues.end()) {
            for (const int32_t a : use.atoms[static_cast<size_t>(at - use.residues.begin())]) named.push_back(atomtext(file, a));
          }
          f += 2;
          continue;
        }
        const int32_t atom = isnumber(fields[f]) ? -1 : lookup.find(fields[f], residue);
        named.push_back(atom >= 0 ? atomtext(file, atom) : uppercased(fields[f]));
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
