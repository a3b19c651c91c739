// Positions come from the classic table's conversion, bonds from one search by radii that
// ignores the parts; the parts then split the pairs into bonds and overlaps.
#include "keep/ordermodel.hpp"

#include <gemmi/elem.hpp>

#include <algorithm>
#include <numeric>
#include <string_view>

#include "keep/bondradii.hpp"
#include "keep/keeptable.hpp"
#include "model/blocks.hpp"
#include "sort/bondlist.hpp"

namespace {

// Beyond this many pairs per atom the atoms are piled up and no bond is worth following.
constexpr size_t kMostPairsPerAtom = 8;
constexpr size_t kMostPairsAnyway = 4096;

std::string_view recordtext(const KeepFile& file, const KeepAtom& atom) {
  const KeepLine& first = file.lines[static_cast<size_t>(atom.line)];
  const KeepLine& last = file.lines[static_cast<size_t>(first.recordend)];
  return file.text.substr(first.begin, last.begin + last.length - first.begin);
}

// Table positions 1..n (input order) in the model's own order.
std::vector<int32_t> canonicalorder(const KeepFile& file, const std::vector<int32_t>& sorted) {
  std::vector<int32_t> order(sorted.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    const KeepAtom& x = file.atoms[static_cast<size_t>(sorted[static_cast<size_t>(a)])];
    const KeepAtom& y = file.atoms[static_cast<size_t>(sorted[static_cast<size_t>(b)])];
    if (x.residue != y.residue) return x.residue < y.residue;
    if (x.key != y.key) return x.key < y.key;
    return recordtext(file, x) < recordtext(file, y);
  });
  return order;
}

OrderAtom orderatom(const KeepFile& file, int32_t fileatom, size_t position) {
  const KeepAtom& atom = file.atoms[static_cast<size_t>(fileatom)];
  OrderAtom made;
  made.fileatom = fileatom;
  made.position = {par.x[position], par.y[position], par.z[position]};
  const bool known = atom.sfac >= 1 && atom.sfac <= static_cast<int32_t>(file.elements.size());
  if (known) {
    const gemmi::Element element(file.elements[static_cast<size_t>(atom.sfac - 1)]);
    made.element = element.atomic_number();
    made.metal = element.is_metal();
  }
  made.hydrogen = atom.hydrogen;
  made.part = atom.part;
  made.residue = atom.residue;
  return made;
}

void findbonds(const std::vector<int32_t>& sorted, const BondRule& rule, const std::vector<int32_t>& indexat,
               OrderModel& model) {
  const auto count = static_cast<int32_t>(sorted.size());
  BondRule partless = rule;
  std::fill(partless.part.begin(), partless.part.end(), 0);
  const size_t most = kMostPairsPerAtom * sorted.size() + kMostPairsAnyway;
  const auto list = BondList::find(par.x, par.y, par.z, count, most, partless);
  std::vector<std::pair<int32_t, int32_t>> bonds;
  if (list) {
    for (int32_t p = 1; p <= count; ++p) {
      for (const int32_t q : list->partners(p)) {
        if (q < p) continue;
        const int32_t a = indexat[static_cast<size_t>(p)];
        const int32_t b = indexat[static_cast<size_t>(q)];
        const OrderAtom& x = model.atoms[static_cast<size_t>(a)];
        const OrderAtom& y = model.atoms[static_cast<size_t>(b)];
        if (x.hydrogen && y.hydrogen) continue;
        const bool apart = x.part != 0 && y.part != 0 && x.part != y.part;
        (apart ? model.overlaps : bonds).emplace_back(std::min(a, b), std::max(a, b));
      }
    }
  }
  std::sort(model.overlaps.begin(), model.overlaps.end());
  model.bonds = Graph::frompairs(static_cast<int32_t>(model.atoms.size()), bonds);
}

}  // namespace

OrderModel ordermodel(const KeepFile& file) {
  const std::vector<int32_t> sorted = filltable(file);
  const BondRule rule = bondradii(file, sorted);
  const std::vector<int32_t> order = canonicalorder(file, sorted);
  OrderModel model;
  model.indexof.assign(file.atoms.size(), -1);
  std::vector<int32_t> indexat(sorted.size() + 1, -1);  // by table position
  for (size_t i = 0; i < order.size(); ++i) {
    const auto p = static_cast<size_t>(order[i]);
    model.atoms.push_back(orderatom(file, sorted[p], p + 1));
    model.indexof[static_cast<size_t>(sorted[p])] = static_cast<int32_t>(i);
    indexat[p + 1] = static_cast<int32_t>(i);
  }
  findbonds(sorted, rule, indexat, model);
  return model;
}
