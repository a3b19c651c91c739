// A file's atoms in the order of a reference file of the same compound: each molecule matched
// to one of the reference's by its graph and geometry, the rest behind them.
#pragma once

#include <cstdint>
#include <vector>

#include "keep/keepfile.hpp"
#include "order/disorder.hpp"
#include "order/model.hpp"
#include "order/walk.hpp"

// A molecule of the file (its atoms other than hydrogen) and the reference molecule it matched.
struct LikeFragment {
  std::vector<int32_t> atoms;      // file atoms, in input order
  int32_t ref = -1;                // the reference molecule (from 0, by its first atom), -1 for none
  int32_t refatom = -1;            // the reference molecule's first atom (a reference file atom)
  float rmsd = 0.0f;               // Å, of the matched atoms after superposition
  bool inverted = false;           // the mirror image fitted
  std::vector<int32_t> unmatched;  // of `atoms`, those left unmatched, in input order
};

struct LikeOrder {
  std::vector<int32_t> rank;     // by file atom: its place (from 1); 0 for a Q-peak
  // By file atom: the reference atom it matched, -1 for none. A hydrogen matches when its
  // parent matched and both parents carry as many hydrogens: the nearest after superposition.
  std::vector<int32_t> refatom;
  std::vector<LikeFragment> fragments;  // in the order of their first atom's place
};

// `walk`: the file's own order, which the hydrogens and the atoms left unmatched follow.
// `symmetry`: bonds of the reference also through its SYMM and LATT.
LikeOrder likeorder(const KeepFile& file, const OrderModel& model, const DisorderSites& sites, const Walk& walk,
                    const KeepFile& ref, bool symmetry);
