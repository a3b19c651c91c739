// One search by radii through the file's symmetry that ignores the parts finds every pair of
// atoms within bond reach; the parts then split the pairs into bonds and overlaps. Each set
// of atoms so joined is put together whole from its lowest atom, so that distances are those
// of the molecule however the file splits it across the cell's edges.
#include "keep/ordermodel.hpp"

#include <gemmi/elem.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>

#include "keep/fields.hpp"
#include "keep/keepsymmetry.hpp"
#include "keep/recordfields.hpp"
#include "model/bykey.hpp"
#include "model/joinedsets.hpp"
#include "model/naturalnames.hpp"
#include "symmetry/symmetryfragments.hpp"
#include "symmetry/symmetryops.hpp"

namespace {

std::string_view recordtext(const KeepFile& file, const KeepAtom& atom) {
  const KeepLine& first = file.lines[static_cast<size_t>(atom.line)];
  const KeepLine& last = file.lines[static_cast<size_t>(first.recordend)];
  return file.text.substr(first.begin, last.begin + last.length - first.begin);
}

// The atoms that are not Q-peaks (indices into file.atoms) in the model's own order: by
// residue and name (its number read as a number), counted into place by the residue's number
// and the name's key; the few that share both by the whole name, then the record's text, then
// file order.
std::vector<int32_t> canonicalorder(const KeepFile& file) {
  std::vector<int32_t> order;
  std::vector<uint64_t> prefixes(file.atoms.size()), residues(file.atoms.size());
  for (size_t a = 0; a < file.atoms.size(); ++a) {
    const KeepAtom& atom = file.atoms[a];
    if (atom.qpeak) continue;
    order.push_back(static_cast<int32_t>(a));
    prefixes[a] = naturalkey(atom.key);
    residues[a] = static_cast<uint32_t>(atom.residue) ^ 0x80000000U;  // negative numbers first
  }
  stablebykey(order, prefixes);
  stablebykey(order, residues);
  const auto samekey = [&](int32_t x, int32_t y) {
    const auto i = static_cast<size_t>(x), j = static_cast<size_t>(y);
    return residues[i] == residues[j] && prefixes[i] == prefixes[j];
  };
  const auto byname = [&](int32_t x, int32_t y) {
    const KeepAtom& p = file.atoms[static_cast<size_t>(x)];
    const KeepAtom& q = file.atoms[static_cast<size_t>(y)];
    if (p.key != q.key) return naturalless(p.key, q.key);
    return recordtext(file, p) < recordtext(file, q);
  };
  for (size_t first = 0; first < order.size();) {
    size_t last = first + 1;
    while (last < order.size() && samekey(order[first], order[last])) ++last;
    if (last - first > 1) std::stable_sort(order.begin() + first, order.begin() + last, byname);
    first = last;
  }
  return order;
}

// The free variables of the FVAR lines, the first (the scale) at index 1.
std::vector<float> freevariables(const KeepFile& file) {
  std::vector<float> values{0.0f};
  for (int32_t line = 0; line < static_cast<int32_t>(file.lines.size()); ++line) {
    if (file.lines[static_cast<size_t>(line)].kind != LineKind::instruction || file.keyword(line) != "FVAR") continue;
    const auto fields = recordfields(file, line);
    for (size_t f = 1; f < fields.size(); ++f) values.push_back(numbervalue(fields[f]));
  }
  return values;
}

// An occupancy as the refinement program reads it: 10m + p is p times free variable m (p
// times one minus it when negative), 11 a fixed 1; a free variable not given counts as 0.5.
float occupancy(float written, const std::vector<float>& variables) {
  const float size = std::fabs(written);
  if (!(size >= 10.0f) || size > 1.0e6f) return written;  // also not-a-number
  const auto m = static_cast<int32_t>(size / 10.0f);
  const float p = size - 10.0f * static_cast<float>(m);
  if (m <= 1) return p;
  const float variable = static_cast<size_t>(m) < variables.size() ? variables[static_cast<size_t>(m)] : 0.5f;
  return written > 0.0f ? p * variable : p * (1.0f - variable);
}

// The rank of each text among the distinct texts.
int32_t rankof(const std::vector<std::string>& ranked, const std::string& text) {
  return static_cast<int32_t>(std::lower_bound(ranked.begin(), ranked.end(), text) - ranked.begin());
}

struct Ranks {
  std::vector<std::string> classes{""};
  std::unordered_map<std::string_view, int32_t> names;  // of the atoms of class residues
  std::vector<float> variables;
  std::vector<gemmi::Element> elements;  // by SFAC number from 1, looked up once
};

// Names are compared only between residues of one class: only theirs get a number.
Ranks ranksof(const KeepFile& file) {
  Ranks ranks;
  for (const auto& [number, residueclass] : file.residueclass) ranks.classes.push_back(residueclass);
  std::sort(ranks.classes.begin(), ranks.classes.end());
  ranks.classes.erase(std::unique(ranks.classes.begin(), ranks.classes.end()), ranks.classes.end());
  for (const KeepAtom& atom : file.atoms) {
    if (atom.residue != 0) ranks.names.try_emplace(atom.key, static_cast<int32_t>(ranks.names.size()) + 1);
  }
  ranks.variables = freevariables(file);
  for (const std::string& symbol : file.elements) ranks.elements.emplace_back(symbol);
  return ranks;
}

OrderAtom orderatom(const KeepFile& file, const Ranks& ranks, int32_t fileatom) {
  const KeepAtom& atom = file.atoms[static_cast<size_t>(fileatom)];
  OrderAtom made;
  const auto name = ranks.names.find(atom.key);
  made.name = name == ranks.names.end() ? 0 : name->second;
  const auto residueclass = file.residueclass.find(atom.residue);
  made.residueclass = atom.residue == 0 || residueclass == file.residueclass.end() ? 0 : rankof(ranks.classes, residueclass->second);
  made.occupancy = occupancy(atom.sof, ranks.variables);
  made.fileatom = fileatom;
  const bool known = atom.sfac >= 1 && atom.sfac <= static_cast<int32_t>(ranks.elements.size());
  if (known) {
    const gemmi::Element& element = ranks.elements[static_cast<size_t>(atom.sfac - 1)];
    made.element = element.atomic_number();
    made.metal = element.is_metal();
  }
  made.hydrogen = atom.hydrogen;
  made.part = atom.part;
  made.residue = atom.residue;
  return made;
}

// Bonded but for their parts: two different non-zero parts, or, to another copy, an atom of a
// negative part and one of any non-zero part (disorder about a special position).
bool apart(int32_t a, int32_t b, bool ascopy) {
  return a != 0 && b != 0 && (a != b || (ascopy && (a < 0 || b < 0)));
}

// `placements`: the transforms of `near`, as placements.
float imagedistance(const SymmetryBonds& near, const std::vector<Placement>& placements, int32_t a, const SymmetryBond& bond) {
  const Point from = near.listed(a);
  const Point to = bond.transform == 0 ? near.listed(bond.partner)
                                       : imagecartesian(near.amat(), placements[static_cast<size_t>(bond.transform)], near.fractional(bond.partner));
  double d2 = 0.0;
  for (size_t k = 0; k < 3; ++k) {
    const float d = from[k] - to[k];
    d2 += static_cast<double>(d * d);
  }
  return static_cast<float>(std::sqrt(d2));
}

void splitpairs(const SymmetryBonds& near, OrderModel& model, bool withlengths) {
  std::vector<std::pair<int32_t, int32_t>> bonds;
  std::vector<float> lengths;
  std::vector<Placement> placements;
  if (withlengths) {
    for (const gemmi::Op& transform : near.transforms()) placements.push_back(Placement::of(transform));
  }
  // The parts side by side: a partner's is read from a few cache lines, not from its whole atom.
  std::vector<int32_t> parts(model.atoms.size());
  for (size_t a = 0; a < parts.size(); ++a) parts[a] = model.atoms[a].part;
  for (int32_t a = 0; a < near.count(); ++a) {
    for (const SymmetryBond& bond : near.partners(a)) {
      const int32_t b = bond.partner;
      if (b <= a) continue;  // each pair is held at both ends; an atom's own copies make no pair
      if (apart(parts[static_cast<size_t>(a)], parts[static_cast<size_t>(b)], bond.transform != 0)) {
        model.overlaps.emplace_back(a, b);
      } else if (bonds.empty() || bonds.back() != std::pair{a, b}) {
        bonds.emplace_back(a, b);  // the first copy found gives the length
        if (withlengths) lengths.push_back(imagedistance(near, placements, a, bond));
      }
    }
  }
  model.overlaps.erase(std::unique(model.overlaps.begin(), model.overlaps.end()), model.overlaps.end());
  model.bonds = Graph::frompairs(static_cast<int32_t>(model.atoms.size()), bonds);
  if (!withlengths) return;
  // The pairs come ascending, as each atom's partners stand: its next entry is the one paired.
  model.bondlengths.assign(model.bonds.partner.size(), 0.0f);
  std::vector<int32_t> next(model.bonds.start.begin(), model.bonds.start.end() - 1);
  for (size_t i = 0; i < bonds.size(); ++i) {
    const auto [a, b] = bonds[i];
    model.bondlengths[static_cast<size_t>(next[static_cast<size_t>(a)]++)] = lengths[i];
    model.bondlengths[static_cast<size_t>(next[static_cast<size_t>(b)]++)] = lengths[i];
  }
}

// The fragments joined by bonds alone, the pairs that the parts keep apart left out.
SymmetryFragments bondedfragments(const SymmetryBonds& near, const OrderModel& model) {
  return findfragments(near.keeping([&](int32_t a, const SymmetryBond& bond) {
    return !apart(model.atoms[static_cast<size_t>(a)].part, model.atoms[static_cast<size_t>(bond.partner)].part,
                  bond.transform != 0);
  }));
}

// Whether each atom's fragment runs on through the crystal by bonds alone. A set of atoms
// within reach that is finite holds only finite fragments; a set that runs on may do so only
// through atoms of different parts (alternatives that stand close to a copy of each other),
// so then the fragments are found again without those pairs.
std::vector<uint8_t> polymeratoms(const SymmetryBonds& near, const SymmetryFragments& sets, const OrderModel& model) {
  std::vector<uint8_t> polymer(model.atoms.size());
  bool disordered = false;  // a set that runs on holds an atom of a part other than 0
  for (size_t a = 0; a < polymer.size(); ++a) {
    polymer[a] = sets.polymer[static_cast<size_t>(sets.fragmentof[a])];
    disordered = disordered || (polymer[a] != 0 && model.atoms[a].part != 0);
  }
  if (!disordered) return polymer;
  const SymmetryFragments bonded = bondedfragments(near, model);
  for (size_t a = 0; a < polymer.size(); ++a) polymer[a] = bonded.polymer[static_cast<size_t>(bonded.fragmentof[a])];
  return polymer;
}

// Each fragment put together from its lowest atom: the walk that finds the fragments places
// every atom as assemble() does. Only bonds join: an alternative that stands close to a copy
// of its own molecule (disorder about a special position) would otherwise pull atoms of the
// molecule onto that copy.
void assemblepositions(const SymmetryBonds& near, OrderModel& model) {
  const SymmetryFragments sets = findfragments(near);
  const std::vector<uint8_t> polymer = polymeratoms(near, sets, model);
  const SymmetryFragments joined = model.overlaps.empty() ? SymmetryFragments{} : bondedfragments(near, model);
  const SymmetryFragments& placed = model.overlaps.empty() ? sets : joined;
  for (size_t a = 0; a < model.atoms.size(); ++a) {
    OrderAtom& atom = model.atoms[a];
    const Placement& placement = placed.placement[a];
    const auto self = static_cast<int32_t>(a);
    atom.position = placement.identity() ? near.listed(self) : imagecartesian(near.amat(), placement, near.fractional(self));
    atom.polymer = polymer[a] != 0;
  }
}

}  // namespace

OrderModel ordermodel(const KeepFile& file, bool symmetry, bool lengths) {
  const std::vector<int32_t> order = canonicalorder(file);
  OrderModel model;
  model.indexof.assign(file.atoms.size(), -1);
  const Ranks ranks = ranksof(file);
  model.atoms.reserve(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    model.atoms.push_back(orderatom(file, ranks, order[i]));
    model.indexof[static_cast<size_t>(order[i])] = static_cast<int32_t>(i);
  }
  KeepSymmetryAtoms atoms = keepsymmetryatoms(file, order);
  std::fill(atoms.part.begin(), atoms.part.end(), 0);
  const SymmetryBonds near = symmetry ? SymmetryBonds::find(atoms.view(), file.cell, alloperations(keepsymmetry(file)))
                                      : SymmetryBonds::aslisted(atoms.view(), file.cell);
  splitpairs(near, model, lengths);
  assemblepositions(near, model);
  return model;
}
