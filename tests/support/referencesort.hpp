// The straightforward fragment sorting (full scans, one record move per placed atom), kept as
// the yardstick that the fast sorting must match byte for byte and that the benchmark times.
#pragma once

#include <cstdint>

#include "sort/sortfrag.hpp"

// Grows one fragment breadth-first from istart and makes it contiguous from ipos on.
void referencepfrag(int32_t istart, int32_t ipos, int32_t& ilast, int32_t ifrno, int32_t ilist);

// Both passes: partition into fragments, pause, re-sort every fragment of 30 atoms or more;
// the rule (by input position) in place of the classic test when it is given. Returns what
// the passes did, found its own way: sizes by counting, the order by following every move.
SortSummary referencesortfrag(int32_t ilist, int32_t imode, const BondRule& rule = BondRule{});
