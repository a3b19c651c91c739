// Keep mode as a whole: the input file again, its atoms in sorted order, nothing else changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keep/keepfile.hpp"
#include "keep/renaming.hpp"
#include "model/structure.hpp"
#include "model/warning.hpp"

struct KeepChoices {
  std::vector<std::string> starts;  // atom names to start fragments from, "NAME" or "NAME_n"
  bool inputorder = false;          // fragments in the order of their first atom in the file
  bool symmetry = true;             // bonds also through the file's SYMM and LATT
  bool describe = true;             // the structure described, for a report or a picture
  bool rename = false;              // every atom named after the written order
  bool tellnames = true;            // when renaming: the old and new names listed in the result
  // A reference file of the same compound: the atoms take its order and names (renaming).
  const KeepFile* like = nullptr;
};

struct KeepResult {
  std::string text;                   // the whole output file
  SortedStructure structure;          // what was written, for the report and pictures (when asked)
  int32_t atoms = 0;                  // atoms sorted (not Q-peaks)
  int32_t qpeaks = 0;                 // Q-peaks kept aside
  std::vector<Warning> warnings;
  std::vector<RenamedAtom> renamed;   // when renaming: every atom's old and new name, in written order
};

// Reads, sorts and writes `input`. InputError for a file that cannot be sorted safely.
KeepResult keepsort(std::string_view input, const KeepChoices& choices = {});
// The same for a file already read (and checked), so that it is not read twice.
KeepResult keepsort(const KeepFile& file, const KeepChoices& choices = {});
