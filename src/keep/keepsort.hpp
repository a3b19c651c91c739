// Keep mode as a whole: the input file again, its atoms in sorted order, nothing else changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sort/sortfrag.hpp"

struct KeepResult {
  std::string text;                   // the whole output file
  SortSummary summary;                // from sortfrag
  int32_t atoms = 0;                  // atoms sorted (not Q-peaks)
  int32_t qpeaks = 0;                 // Q-peaks kept aside
  std::vector<std::string> warnings;  // plain words, one each
};

// Reads, sorts and writes `input`; imode and questions as for sortfrag. The shared atom table
// holds the sorted atoms afterwards. InputError for a file that cannot be sorted safely.
KeepResult keepsort(std::string_view input, int32_t imode, const SortQuestions& questions);
