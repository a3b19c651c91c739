// Filled from what the sort leaves behind: the table in sorted order, the file's atoms and
// units, and the bonds found once more by the same rule over the input positions.
#include "keep/keepstructure.hpp"

#include <cctype>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keep/fields.hpp"
#include "model/blocks.hpp"
#include "sort/bondlist.hpp"
#include "sort/bondtest.hpp"

namespace {

// Beyond this many bonds an atom the atoms are piled up, and a list of them says nothing.
constexpr size_t kMostBondsPerAtom = 8;
constexpr size_t kMostBondsAnyway = 4096;

// Rigid groups: AFIX m6 and m9 hold their atoms in a fixed geometry, so in a fixed order.
constexpr int32_t kRigidFitted = 6;
constexpr int32_t kRigidVariable = 9;

// "CL" from SFAC reads "Cl"; a number outside the SFAC list has no element.
std::string elementsymbol(const KeepFile& file, int32_t sfac) {
  if (sfac < 1 || sfac > static_cast<int32_t>(file.elements.size())) return {};
  std::string symbol = file.elements[static_cast<size_t>(sfac - 1)];
  for (size_t i = 0; i < symbol.size(); ++i) {
    const auto c = static_cast<unsigned char>(symbol[i]);
    symbol[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return symbol;
}

std::vector<StructureAtom> atomsof(const KeepFile& file, std::span<const int32_t> sorted, const SortSummary& summary) {
  std::vector<StructureAtom> atoms(sorted.size());
  for (size_t i = 0; i < sorted.size(); ++i) {
    const KeepAtom& in = file.atoms[static_cast<size_t>(sorted[i])];
    StructureAtom& atom = atoms[i];
    atom.name = in.name;
    atom.label = in.name;
    if (in.residue != 0) atom.label.append("_").append(std::to_string(in.residue));
    atom.element = elementsymbol(file, in.sfac);
    atom.part = in.part;
    atom.residue = in.residue;
    atom.hydrogen = in.hydrogen;
  }
  // The table holds at position p the atom that stood at input position order[p - 1].
  for (size_t p = 1; p <= summary.order.size(); ++p) {
    StructureAtom& atom = atoms[static_cast<size_t>(summary.order[p - 1] - 1)];
    atom.position = {par.x[p], par.y[p], par.z[p]};
  }
  return atoms;
}

std::vector<StructureBond> bondsof(const std::vector<StructureAtom>& atoms, const BondRule& rule) {
  std::vector<float> x(atoms.size() + 1), y(atoms.size() + 1), z(atoms.size() + 1);
  for (size_t i = 0; i < atoms.size(); ++i) {
    x[i + 1] = atoms[i].position[0];
    y[i + 1] = atoms[i].position[1];
    z[i + 1] = atoms[i].position[2];
  }
  const auto count = static_cast<int32_t>(atoms.size());
  const auto list = BondList::find(x, y, z, count, kMostBondsPerAtom * atoms.size() + kMostBondsAnyway, rule);
  std::vector<StructureBond> bonds;
  if (!list) return bonds;
  size_t ends = 0;
  for (int32_t a = 1; a <= count; ++a) ends += list->partners(a).size();
  bonds.reserve(ends / 2);
  for (int32_t a = 1; a <= count; ++a) {
    for (const int32_t b : list->partners(a)) {
      if (b < a) continue;
      const auto i = static_cast<size_t>(a), j = static_cast<size_t>(b);
      const float d2 = squareddistance(x[i], y[i], z[i], x[j], y[j], z[j]);
      bonds.push_back({a - 1, b - 1, std::sqrt(d2)});
    }
  }
  return bonds;
}

// By unit: its atoms (by input position - 1) in input order, which is the order it keeps; one
// array with a start per unit, as most units hold a single atom.
struct UnitAtoms {
  std::vector<size_t> start;  // by unit, and one behind the last
  std::vector<int32_t> atoms;
  std::span<const int32_t> of(size_t unit) const {
    return {atoms.data() + start[unit], atoms.data() + start[unit + 1]};
  }
};

UnitAtoms atomsbyunit(const UnitSplit& split, std::span<const int32_t> sorted) {
  UnitAtoms byunit;
  byunit.start.assign(split.units.size() + 1, 0);
  const auto unitof = [&](size_t i) { return split.unitofatom[static_cast<size_t>(sorted[i])]; };
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (unitof(i) >= 0) ++byunit.start[static_cast<size_t>(unitof(i)) + 1];
  }
  std::partial_sum(byunit.start.begin(), byunit.start.end(), byunit.start.begin());
  byunit.atoms.resize(byunit.start.back());
  std::vector<size_t> next(byunit.start.begin(), byunit.start.end() - 1);
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (unitof(i) >= 0) byunit.atoms[next[static_cast<size_t>(unitof(i))]++] = static_cast<int32_t>(i);
  }
  return byunit;
}

std::vector<int32_t> writtenorder(const UnitAtoms& byunit, std::span<const int32_t> unitorder) {
  std::vector<int32_t> written;
  written.reserve(byunit.atoms.size());
  for (const int32_t unit : unitorder) {
    const auto atoms = byunit.of(static_cast<size_t>(unit));
    written.insert(written.end(), atoms.begin(), atoms.end());
  }
  return written;
}

int32_t rootof(std::vector<int32_t>& parent, int32_t atom) {
  while (parent[static_cast<size_t>(atom)] != atom) {
    parent[static_cast<size_t>(atom)] = parent[static_cast<size_t>(parent[static_cast<size_t>(atom)])];
    atom = parent[static_cast<size_t>(atom)];
  }
  return atom;
}

// By atom: a representative of the connected set it belongs to.
std::vector<int32_t> connectedsets(size_t count, const std::vector<StructureBond>& bonds) {
  std::vector<int32_t> parent(count);
  std::iota(parent.begin(), parent.end(), 0);
  for (const StructureBond& bond : bonds) parent[static_cast<size_t>(rootof(parent, bond.a))] = rootof(parent, bond.b);
  for (size_t i = 0; i < count; ++i) parent[i] = rootof(parent, static_cast<int32_t>(i));
  return parent;
}

// Fragments in the order their first atoms are written; each began at its atom that the sort
// put first, since a walk places its start atom ahead of the rest.
std::vector<StructureFragment> fragmentsof(const std::vector<int32_t>& written, const std::vector<int32_t>& set,
                                           const SortSummary& summary) {
  std::vector<int32_t> tableposition(set.size(), 0);
  for (size_t p = 1; p <= summary.order.size(); ++p) {
    tableposition[static_cast<size_t>(summary.order[p - 1] - 1)] = static_cast<int32_t>(p);
  }
  std::vector<int32_t> fragmentofset(set.size(), -1);
  std::vector<StructureFragment> fragments;
  for (const int32_t atom : written) {
    int32_t& fragment = fragmentofset[static_cast<size_t>(set[static_cast<size_t>(atom)])];
    if (fragment < 0) {
      fragment = static_cast<int32_t>(fragments.size());
      fragments.emplace_back();
    }
    StructureFragment& into = fragments[static_cast<size_t>(fragment)];
    into.atoms.push_back(atom);
    const bool earlier =
        into.start < 0 || tableposition[static_cast<size_t>(atom)] < tableposition[static_cast<size_t>(into.start)];
    if (earlier) into.start = atom;
  }
  return fragments;
}

bool holdsorder(const KeepFile& file, int32_t line) {
  if (file.lines[static_cast<size_t>(line)].kind != LineKind::instruction) return false;
  const std::string_view key = file.keyword(line);
  if (key == "SAME" || key == "ANIS" || key == "HFIX") return true;
  const int32_t code = file.lines[static_cast<size_t>(line)].value % 10;
  return key == "AFIX" && (code == kRigidFitted || code == kRigidVariable);
}

// The instruction that holds a unit's atoms in their order, or -1 when none does; the unit
// that the head governs is held by the head's SAME or ANIS line.
int32_t holderof(const KeepFile& file, const Unit& unit) {
  if (unit.pinned) {
    for (int32_t line = 0; line < file.liststart; ++line) {
      const bool governs = file.keyword(line) == "SAME" || file.keyword(line) == "ANIS";
      if (governs && file.lines[static_cast<size_t>(line)].kind == LineKind::instruction) return line;
    }
  }
  for (int32_t line = unit.first; line <= unit.last; ++line) {
    if (holdsorder(file, line)) return line;
  }
  return -1;
}

// "SAME_CCF3", "ANIS 3", "AFIX 66": the keyword as written and the count or code it gives.
std::string holdername(const KeepFile& file, int32_t line) {
  const auto fields = splitfields(meaningful(file.linetext(line)));
  std::string name = fields.empty() ? std::string(file.keyword(line)) : uppercased(fields[0]);
  if (file.keyword(line) != "SAME" && fields.size() > 1 && isnumber(fields[1])) name.append(" ").append(fields[1]);
  return name;
}

std::vector<HeldUnit> heldunits(const KeepFile& file, const UnitSplit& split, const UnitAtoms& byunit) {
  std::vector<HeldUnit> held;
  for (size_t u = 0; u < split.units.size(); ++u) {
    const auto atoms = byunit.of(u);
    if (atoms.size() < 2) continue;
    const int32_t line = holderof(file, split.units[u]);
    if (line < 0) continue;
    held.push_back(HeldUnit{line + 1, holdername(file, line), {atoms.begin(), atoms.end()}});
  }
  return held;
}

}  // namespace

SortedStructure describesorted(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> sorted,
                               const BondRule& rule, const SortSummary& summary, std::span<const int32_t> unitorder) {
  SortedStructure structure;
  structure.atoms = atomsof(file, sorted, summary);
  structure.bonds = bondsof(structure.atoms, rule);
  const auto byunit = atomsbyunit(split, sorted);
  const auto set = connectedsets(structure.atoms.size(), structure.bonds);
  structure.fragments = fragmentsof(writtenorder(byunit, unitorder), set, summary);
  structure.held = heldunits(file, split, byunit);
  return structure;
}
