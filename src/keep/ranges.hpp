// Atom ranges "A > B" (or "B < A") named by instructions: the lines from A to B hold
// together, since the range means the atoms between them in the input order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keep/atomlookup.hpp"
#include "keep/keepfile.hpp"
#include "keep/linespan.hpp"

struct NameRange {
  std::string_view from, to;  // as the input order runs
};

// The ranges among an instruction's fields.
std::vector<NameRange> namedranges(const std::vector<std::string_view>& fields);

// The atoms (indices into file.atoms) of a range in one residue; nothing when a name is
// not found there.
std::optional<std::pair<int32_t, int32_t>> rangeatoms(const AtomLookup& lookup, const NameRange& range,
                                                      int32_t residue);

// The spans of every range of every instruction in the head and the atom list, in every
// residue the instruction addresses. A range whose atoms are not found gives a warning.
std::vector<LineSpan> rangespans(const KeepFile& file, const AtomLookup& lookup,
                                 std::vector<std::string>& warnings);
