// The fragment builder: grows one fragment breadth-first from a start atom and makes it
// contiguous from the insertion position on.
#pragma once

#include <cstdint>

class SortPass;

// Within a pass, `istart` names the start atom by its position when the pass began; the
// fragment is placed behind the atoms placed before it, which is position `ipos`.
void pfrag(int32_t istart, int32_t ipos, int32_t& ilast, int32_t ifrno, int32_t ilist,
           SortPass& pass);

// The same on its own: the table is reordered at once.
void pfrag(int32_t istart, int32_t ipos, int32_t& ilast, int32_t ifrno, int32_t ilist);
