// Site occupancies as the refinement reads them: the occupancy field of an atom record,
// tied to the free variables of the FVAR lines.
#pragma once

#include <vector>

#include "keep/keepfile.hpp"

// By file atom: its occupancy (1 when the record gives none).
std::vector<float> occupancies(const KeepFile& file);
