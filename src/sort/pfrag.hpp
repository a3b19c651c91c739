// The fragment builder: grows one fragment breadth-first from a start atom and makes it
// contiguous from the insertion position on.
#pragma once

#include <cstdint>

class SortPass;

void pfrag(int32_t istart, int32_t ipos, int32_t& ilast, int32_t ifrno, int32_t ilist,
           SortPass& pass);

// The same for a caller without a pass of its own: the pass is made over the table as it stands.
void pfrag(int32_t istart, int32_t ipos, int32_t& ilast, int32_t ifrno, int32_t ilist);
