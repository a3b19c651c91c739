// What settles a choice that the order's rules leave open, before coordinates or names do:
// the graph colours, then, among copies of one molecule, the places they share.
#pragma once

#include <cstdint>
#include <vector>

#include "order/model.hpp"

struct TieBreaks {
  std::vector<uint64_t> colours;  // by atom: its graph colour
  // By atom: its place in the numbering the copies of its fragment share, when the fragment
  // repeats (another has the same colours) and holds atoms of one colour; else -1.
  std::vector<int32_t> places;

  // Whether a is to be taken before b when the rules leave them tied: colour, then place.
  bool before(int32_t a, int32_t b) const {
    const auto i = static_cast<size_t>(a), j = static_cast<size_t>(b);
    return colours[i] != colours[j] ? colours[i] < colours[j] : places[i] < places[j];
  }
};

// `fragments`: the atoms of each fragment.
TieBreaks tiebreaks(const OrderModel& model, const std::vector<std::vector<int32_t>>& fragments);
