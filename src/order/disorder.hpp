// Disorder sites: the alternatives that stand in one place, each a block of atoms of one part.
#pragma once

#include <cstdint>
#include <vector>

#include "order/model.hpp"

struct DisorderSites {
  // By site: its blocks in the order they are written (part 1, 2, ..., -1 behind 1), each
  // block's atoms ascending. Only atoms other than hydrogen take part.
  std::vector<std::vector<std::vector<int32_t>>> sites;
  std::vector<int32_t> siteof;  // by atom: its site, -1 for atoms of part 0 and hydrogens
};

// A block is a set of atoms of one non-zero part bonded among themselves. Blocks of different
// parts are alternatives of one site when an atom of one lies within bond reach of the other,
// or both are bonded to the same atom of part 0.
DisorderSites disordersites(const OrderModel& model);
