// The pass bookkeeping.
#include "sort/sortpass.hpp"

#include <algorithm>
#include <numeric>
#include <span>
#include <type_traits>

#include "model/blocks.hpp"

SortPass::SortPass(int32_t firstfree, const BondList* bonds, const BondRule* rule)
    : bonds_(bonds),
      placed_(static_cast<size_t>(par.natom) + 2, 0),
      skip_(static_cast<size_t>(par.natom) + 2) {
  if (bonds_ == nullptr) grid_.emplace(par.x, par.y, par.z, par.natom, rule ? *rule : BondRule{});
  std::iota(skip_.begin(), skip_.end(), 0);
  order_.reserve(static_cast<size_t>(par.natom));
  for (int32_t atom = 1; atom < firstfree && atom <= par.natom; ++atom) place(atom);
}

void SortPass::place(int32_t atom) {
  placed_[static_cast<size_t>(atom)] = 1;
  order_.push_back(atom);
  skip_[static_cast<size_t>(atom)] = atom + 1;
  if (grid_) grid_->remove(atom);
}

// Follows the skips to the next unplaced atom, shortening the path on the way back.
int32_t SortPass::nextfree(int32_t atom) {
  int32_t found = atom;
  while (skip_[static_cast<size_t>(found)] != found) found = skip_[static_cast<size_t>(found)];
  while (skip_[static_cast<size_t>(atom)] != found) {
    const int32_t next = skip_[static_cast<size_t>(atom)];
    skip_[static_cast<size_t>(atom)] = found;
    atom = next;
  }
  return found;
}

void SortPass::newneighbours(int32_t source, Buffer<int32_t>& found) const {
  found.clear();
  if (bonds_ != nullptr) {
    // Every partner is written and only the unplaced ones are kept: whether a partner is
    // placed follows no pattern a branch could learn.
    const std::span<const int32_t> partners = bonds_->partners(source);
    found.resize(partners.size());
    size_t kept = 0;
    for (const int32_t atom : partners) {
      found[kept] = atom;
      kept += placed_[static_cast<size_t>(atom)] == 0 ? 1 : 0;
    }
    found.resize(kept);
    return;
  }
  grid_->bondedto(source, found);
  std::sort(found.begin(), found.end());
}

// Each array of the table is gathered into its new order on its own, which keeps the
// copying close together in memory.
std::vector<int32_t> SortPass::finish() {
  std::vector<int32_t> order = std::move(order_);
  order_.clear();
  for (int32_t atom = 1; atom <= par.natom; ++atom) {
    if (!placed(atom)) order.push_back(atom);
  }
  const auto reorder = [&order](auto& values) {
    using Value = typename std::decay_t<decltype(values)>::value_type;
    std::vector<Value> gathered;
    gathered.reserve(order.size());
    for (const int32_t atom : order) gathered.push_back(values[static_cast<size_t>(atom)]);
    std::copy(gathered.begin(), gathered.end(), values.begin() + 1);
  };
  reorder(par.sof);
  reorder(par.x);
  reorder(par.y);
  reorder(par.z);
  reorder(par.uiso);
  reorder(par.isfac);
  reorder(par.ifrag);
  reorder(cha.aname);
  return order;
}
