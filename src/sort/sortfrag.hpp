// The two-pass fragment ordering: partition the table into fragments, then re-sort every
// large fragment from its start atom. Callable with the dialogue's questions and bond test or
// with a caller's own.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/blocks.hpp"
#include "sort/bondrule.hpp"

// A fragment as the two passes left it.
struct FragmentReport {
  int32_t number = 0;     // fragment number from the first pass
  int32_t size = 0;       // its atoms
  bool resorted = false;  // grown again in the second pass
  int32_t start = 0;      // second-pass start atom as an input position (1-based), 0 if not re-sorted
  Name startname{};       // that atom's name
};

// What a sort did, for reports and for callers that reorder other things alongside.
struct SortSummary {
  std::vector<FragmentReport> fragments;  // by fragment number
  int32_t leftover = 0;                   // atoms left without a fragment number by the first pass
  std::vector<int32_t> order;             // the record now at position p stood at input position order[p - 1]
};

// What the run asks between and during the passes; the dialogue answers from the console.
// A hook left empty is not asked: no pause, and the farthest atom as every start atom.
struct SortQuestions {
  std::function<void()> pause;                                   // between the two passes
  std::function<Name(std::span<const int32_t> run)> startname;   // named-start mode: the name typed
      // for a fragment of 30 atoms or more whose atoms stand at these (current) positions
};

// "Input position" is the position an atom has when sortfrag begins (the reader's order).
// The console lines of the passes go to unit 6 in either call.

// The dialogue's call: console questions, classic test. Behaviour and console bytes unchanged.
SortSummary sortfrag(int32_t ilist, int32_t imode);
// The same passes with given questions and bond test. A rule with fewer radii or parts than
// the table needs is refused with std::invalid_argument before anything moves.
SortSummary sortfrag(int32_t ilist, int32_t imode, const SortQuestions& questions, const BondRule& rule);
