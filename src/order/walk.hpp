// The order of the whole structure: fragment by fragment, each walked along its bonds from its
// start atom, disorder sites and residues whole, hydrogens behind their parents, inorganic
// networks by element, the largest fragment first.
#pragma once

#include <cstdint>
#include <vector>

#include "order/disorder.hpp"
#include "order/model.hpp"

struct WalkedFragment {
  std::vector<int32_t> atoms;  // model atoms in walk order
  int32_t start = -1;          // the atom the walk began at
  int32_t heavy = 0;           // atoms other than hydrogen, a disorder site counted once
};

struct Walk {
  std::vector<WalkedFragment> fragments;  // in written order
  std::vector<int32_t> order;             // every atom in written order, residues whole
  std::vector<int32_t> parent;            // by atom: a hydrogen's parent, else -1
};

struct WalkChoices {
  std::vector<int32_t> starts;  // model atoms named as start atoms, first named first
  bool inputorder = false;      // fragments in the order of their first atom in the file
  // Atoms other than hydrogen that instructions hold in a fixed order, each group in it.
  std::vector<std::vector<int32_t>> groups;
  // By atom: for an atom of a group that an instruction pairs with another atom (a SAME with
  // the atom it names in its place), that atom; else -1. Empty when none is paired.
  std::vector<int32_t> counterparts;
};

Walk walkstructure(const OrderModel& model, const DisorderSites& sites, const WalkChoices& choices);
