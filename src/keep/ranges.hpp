// Atom ranges "A > B" (or "B < A") named by instructions, resolved into the atoms they stand
// for in every residue the instruction addresses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keep/atomlookup.hpp"
#include "keep/keepfile.hpp"

struct NameRange {
  std::string_view from, to;  // as the input order runs
  size_t field = 0;           // the index of ">" or "<" among the record's fields
  bool backwards = false;     // written "B < A": it lists the atoms from B back to A
};

// The ranges among an instruction's fields.
std::vector<NameRange> namedranges(const std::vector<std::string_view>& fields);

// The atoms (indices into file.atoms) of a range in one residue; nothing when a name is
// not found there.
std::optional<std::pair<int32_t, int32_t>> rangeatoms(const AtomLookup& lookup, const NameRange& range,
                                                      int32_t residue);

struct RangeUse {
  int32_t line = 0;              // the instruction's first line
  NameRange range;
  std::vector<int32_t> residues;  // where it is resolved
  // By residue: the atoms (not Q-peaks) it stands for, in the order the text lists them.
  std::vector<std::vector<int32_t>> atoms;
  bool sameeverywhere = true;    // every residue resolves it to the same names
};

// Every range of every instruction in the head and the atom list, in the residues it
// addresses that hold atoms. Throws InputError for a range that names no atom in any of them.
std::vector<RangeUse> rangeuses(const KeepFile& file, const AtomLookup& lookup);

// SAME lists name only atoms other than hydrogen.
bool countsnonhydrogen(const KeepFile& file, int32_t line);
