// A grid of cubes over the atoms' coordinates, so that an atom meets only the atoms near it
// instead of the whole table: to list every bond at once, or to search the bonds of one atom
// at a time while placed atoms leave the grid.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "sort/bondrule.hpp"
#include "sort/buffer.hpp"

class PairWriter;

class BondGrid {
 public:
  // Holds atoms 1..count with their coordinates (element 0 of each array is unused), bonded by
  // the rule, whose arrays are indexed like the coordinates.
  BondGrid(std::span<const float> x, std::span<const float> y, std::span<const float> z,
           int32_t count, const BondRule& rule = BondRule{});

  // Takes an atom out; it is never found again.
  void remove(int32_t atom);

  // The atoms still held that are bonded to `source`, in no particular order.
  void bondedto(int32_t source, Buffer<int32_t>& found) const;

  // Every bonded pair of atoms, each pair once and in no particular order, as its two atoms
  // one after the other. Gives up and returns false as soon as there are more than `most`
  // pairs. Only for a grid that has not lost an atom yet.
  bool allpairs(size_t most, Buffer<int32_t>& ends) const;

 private:
  void layout(double smallestedge);
  void fill();
  int32_t slotend(int32_t cell) const;
  struct Rows {
    std::array<std::pair<size_t, size_t>, 4> stretches{};  // slots from, to
    size_t count = 0;
    size_t atoms = 0;
  };
  Rows rowsahead(int32_t cell) const;
  template <class Test>
  void bondedto(int32_t source, const Test& byatom, const Test& byslot, Buffer<int32_t>& found) const;
  template <class Test>
  bool allpairs(size_t most, const Test& byslot, Buffer<int32_t>& ends) const;
  template <class Test>
  void pairswithin(int32_t cell, size_t most, const Test& byslot, PairWriter& out) const;

  std::span<const float> x_, y_, z_;
  int32_t count_;
  // The rule's data by atom and by slot; empty for the classic test.
  std::vector<float> radius_, mradius_;
  std::vector<int32_t> part_, mpart_;
  double edge_ = 0.0;
  double origin_[3] = {0.0, 0.0, 0.0};
  int32_t nx_ = 1, ny_ = 1, nz_ = 1;
  int32_t offgrid_ = 0;              // the cell number that stands for "off the grid"
  std::vector<int32_t> cellof_;      // by atom
  // By cell: its first slot, and how many of its atoms are still held (they stand first).
  struct Stretch {
    int32_t first = 0;
    int32_t held = 0;
  };
  std::vector<Stretch> stretches_;
  std::vector<int32_t> members_;     // atoms by slot, ordered by cell
  std::vector<float> mx_, my_, mz_;  // their coordinates
  std::vector<int32_t> slot_;        // by atom
};
