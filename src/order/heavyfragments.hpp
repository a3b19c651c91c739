// The molecules as a matcher compares them: atoms other than hydrogen joined by bonds, each
// molecule with a key that molecules of one graph share.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "order/model.hpp"

struct HeavyFragment {
  std::vector<int32_t> atoms;  // model atoms, ascending
  // From the size and the graph colours of its atoms (parts not told apart): molecules of one
  // graph have one key; molecules with one key almost surely have one graph.
  uint64_t key = 0;
};

// `left`: by atom, non-zero for an atom left out with its bonds (empty: none). The fragments by
// their lowest atom.
std::vector<HeavyFragment> heavyfragments(const OrderModel& model, std::span<const uint8_t> left = {});
