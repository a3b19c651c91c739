// Every bond of the table, found once for both sorting passes: each atom's partners in
// ascending order.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sort/bondgrid.hpp"

class BondList {
 public:
  // The bonds among atoms 1..count of the coordinates by the rule (indexed like them); nothing
  // when there are more than `most`, as with many atoms piled on one spot, where listing them
  // would cost too much.
  static std::optional<BondList> find(std::span<const float> x, std::span<const float> y,
                                      std::span<const float> z, int32_t count, size_t most,
                                      const BondRule& rule = BondRule{});

  // The atoms bonded to `atom`, in ascending order.
  std::span<const int32_t> partners(int32_t atom) const {
    const auto a = static_cast<size_t>(atom);
    return {partners_.data() + start_[a], partners_.data() + start_[a + 1]};
  }

  // The same bonds after the atom that stood at order[p - 1] has moved to position p.
  void renumber(const std::vector<int32_t>& order);

 private:
  BondList(int32_t count, Buffer<int32_t> ends);
  template <class Was, class Becomes>
  void regroup(int32_t count, Was was, Becomes becomes);

  // by atom 0..count+1: where its partners begin; the next atom's start ends them
  std::vector<int32_t> start_;
  Buffer<int32_t> partners_;
  Buffer<int32_t> spare_;  // as long as partners_: the lists are regrouped into it
};
