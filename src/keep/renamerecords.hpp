// Every instruction that names atoms written again with the atoms' new names, in its own
// form: residue and symmetry suffixes, ranges, class instructions written once.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "keep/keepfile.hpp"
#include "keep/rangerewrite.hpp"
#include "keep/ranges.hpp"

// `names`: by file atom, its new name; `written`: the atoms that are not Q-peaks in written
// order. InputError naming the line for an include line, and for an instruction whose name
// would stand for atoms of different new names in the residues it works in.
Rewrites renamerecords(const KeepFile& file, const std::vector<RangeUse>& uses, std::span<const int32_t> written,
                       std::span<const std::string> names);
