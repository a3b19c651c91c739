// One sorting pass over the table. The order in which fragments are placed is kept aside and
// given to the records when the pass ends, so that placing a fragment costs the fragment and
// not the table behind it. Until then every record stays where it stood when the pass
// began, and an atom is known by that position.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sort/bondgrid.hpp"
#include "sort/bondlist.hpp"

class SortPass {
 public:
  // Over the table 1..natom; the atoms in front of `firstfree` count as placed already.
  // Bonds are looked up in `bonds` when it is given, or else searched for in a grid by the
  // rule (indexed by the records' positions now; the classic test when none is given).
  explicit SortPass(int32_t firstfree = 1, const BondList* bonds = nullptr,
                    const BondRule* rule = nullptr);

  bool placed(int32_t atom) const { return placed_[static_cast<size_t>(atom)] != 0; }

  // The unplaced atoms keep the order they had, behind the placed ones: these give the
  // first of them and the one that follows an unplaced atom (natom + 1 when there is none).
  int32_t firstunplaced() { return nextfree(1); }
  int32_t nextunplaced(int32_t atom) { return nextfree(atom + 1); }

  // Appends an atom to the placed ones.
  void place(int32_t atom);

  // The unplaced atoms bonded to `source`, in the order they stand.
  void newneighbours(int32_t source, Buffer<int32_t>& found) const;

  // Gives the records their new order: the placed atoms as they were placed, then the others
  // in the order they stood. Returns that order: the record now at p stood at order[p - 1].
  std::vector<int32_t> finish();

 private:
  int32_t nextfree(int32_t atom);

  const BondList* bonds_;
  std::optional<BondGrid> grid_;
  std::vector<uint8_t> placed_;  // bytes, not bits: read for every partner of every source
  std::vector<int32_t> order_;
  std::vector<int32_t> skip_;  // by atom: an atom at or behind which the next unplaced one stands
};
