// Keep mode as a whole: the input file again, its atoms in sorted order, nothing else changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/structure.hpp"
#include "sort/sortfrag.hpp"

struct KeepResult {
  std::string text;                   // the whole output file
  SortSummary summary;                // from sortfrag
  int32_t atoms = 0;                  // atoms sorted (not Q-peaks)
  int32_t qpeaks = 0;                 // Q-peaks kept aside
  std::vector<std::string> warnings;  // plain words, one each
  SortedStructure structure;          // only when asked for: what a picture draws
};

// Reads, sorts and writes `input`; imode and questions as for sortfrag. The shared atom table
// holds the sorted atoms afterwards. InputError for a file that cannot be sorted safely.
// `describe` fills the result's structure too.
KeepResult keepsort(std::string_view input, int32_t imode, const SortQuestions& questions, bool describe = false);
