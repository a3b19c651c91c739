// Which molecule of a reference file each molecule of a file is, atom for atom: molecules of
// one graph paired where they stand in one place, else in the order the files write them, and
// matched whole or without the further alternatives of their disorder sites.
#pragma once

#include <cstdint>
#include <vector>

#include <gemmi/unitcell.hpp>

#include "keep/keepfile.hpp"
#include "match/fragmentmatch.hpp"
#include "order/disorder.hpp"
#include "order/heavyfragments.hpp"
#include "order/model.hpp"

// A matched pair of molecules: the file's atoms (model atoms, input order), how they match, and
// the superposition that carries the file's positions onto the reference's.
struct MatchedPair {
  std::vector<int32_t> atoms;
  int32_t firstref = -1;  // the reference's first atom of the molecule matched (model atom)
  FragmentMatch match;
  gemmi::Transform onto;
  float sign = 1.0f;  // -1: the file's positions are inverted first
};

struct MoleculeMatching {
  std::vector<int32_t> refof;    // by model atom: the reference model atom it is, -1 for none
  std::vector<int32_t> inputof;  // by reference model atom: the model atom it is, -1 for none
  std::vector<MatchedPair> pairs;
  // The molecules of either file, whole, each's atoms in input order, by their first atom.
  std::vector<HeavyFragment> fragments, reffragments;
};

MoleculeMatching matchmolecules(const KeepFile& file, const OrderModel& model, const DisorderSites& sites,
                                const KeepFile& ref, const OrderModel& refmodel, const DisorderSites& refsites);
