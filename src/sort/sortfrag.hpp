// The two-pass fragment ordering: partition the table into fragments, then re-sort every
// large fragment from its start atom.
#pragma once

#include <cstdint>

void sortfrag(int32_t ilist, int32_t imode);
