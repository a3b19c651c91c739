// The short report on standard error: what was read, the fragments, what was not sorted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "keep/renaming.hpp"
#include "model/structure.hpp"
#include "model/warning.hpp"
#include "sort/sortfrag.hpp"

struct SortedFile {
  std::string text;                   // the output file
  SortSummary summary;
  int32_t atoms = 0;                  // atoms sorted
  int32_t qpeaks = 0;                 // Q-peaks kept aside (keep format)
  std::vector<Warning> warnings;
  bool kept = false;                  // keep format: the fragments are in `structure`
  SortedStructure structure;
  std::vector<RenamedAtom> renamed;   // --rename: every atom's old and new name, in written order
};

// A warning as one line: `fragsort: file[:line]: warning: what`.
std::string warningline(const std::string& input, const Warning& warning);

// The report of one file, closed by the line `ending` ("written to ..."); `list` adds the atoms of every fragment from the sorted table.
std::string report(const std::string& input, const std::string& ending, const SortedFile& sorted,
                   bool list);
