// The walk that decides the atom order: fragment by fragment, along the bonds, rings in
// sequence, each branch finished before the next, disorder sites whole, hydrogens behind
// their parents.
#pragma once

#include <cstdint>
#include <vector>

#include "keep/disorder.hpp"
#include "keep/ordermodel.hpp"

struct WalkedFragment {
  std::vector<int32_t> atoms;  // model atoms in written order
  int32_t start = -1;          // the atom the walk began at
  int32_t heavy = 0;           // atoms other than hydrogen
};

struct Walk {
  std::vector<WalkedFragment> fragments;  // in written order
  std::vector<int32_t> parent;            // by atom: a hydrogen's parent, else -1
};

struct WalkChoices {
  std::vector<int32_t> starts;  // model atoms named as start atoms, first named first
  bool inputorder = false;      // fragments in the order of their first atom in the file
  // Atoms other than hydrogen that instructions hold in a fixed order, each group in it.
  std::vector<std::vector<int32_t>> groups;
};

Walk walkstructure(const OrderModel& model, const DisorderSites& sites, const WalkChoices& choices);
