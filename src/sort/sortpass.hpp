// What one sorting pass keeps beside the table: which atom stands where, the grid that
// finds near atoms, and which atoms the fragment being grown holds already.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sort/bondgrid.hpp"

// Atoms are known by their position when the pass starts (their id); records move, ids do not.
class SortPass {
 public:
  SortPass();  // over the table 1..natom as it stands

  int32_t position(int32_t atom) const { return positionof_[static_cast<size_t>(atom)]; }
  int32_t atomat(int32_t position) const { return atomat_[static_cast<size_t>(position)]; }

  // The new neighbours of `source` among the atoms at `ipos` and behind that are not yet in
  // the fragment, in ascending order of their positions.
  std::vector<int32_t> newneighbours(int32_t source, int32_t ipos) const;

  void startfragment() { ++fragment_; }
  void join(int32_t atom) { joined_[static_cast<size_t>(atom)] = fragment_; }

  // Rearranges positions from..to: the atoms of the fragment being grown (`front`, all
  // joined and standing in that stretch) first and in the given order, then the other
  // records of the stretch in the order they stood.
  void bringforward(int32_t from, int32_t to, std::span<const int32_t> front);

 private:
  bool injoinedfragment(int32_t atom) const { return joined_[static_cast<size_t>(atom)] == fragment_; }

  std::vector<float> x_, y_, z_;  // coordinates by atom
  BondGrid grid_;
  std::vector<int32_t> positionof_, atomat_;
  std::vector<uint32_t> joined_;  // the fragment an atom joined last, by count
  uint32_t fragment_ = 0;
};
