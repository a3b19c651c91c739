// End atoms that make a poor first atom of a fragment: a methyl group on a ring, a fluorine of
// a CF3 group. A chemist numbers the ring or the carbon first and the end atom after it.
#pragma once

#include <cstdint>
#include <vector>

#include "order/model.hpp"

// Its partners other than hydrogen as a chemist counts them: the alternatives of a disorder
// site once (those of part 0 and those of the part that has most).
int32_t chemicalneighbours(const OrderModel& model, int32_t a);

// When a is an end atom (one chemical neighbour) that hangs on a ring atom or on an
// atom with three or more partners other than hydrogen: that atom; else -1. `branches`: by
// bond, the size of the branch behind it over the atoms other than hydrogen (kNoBranch on a
// ring, and on a bond to a hydrogen).
int32_t poorstartanchor(const OrderModel& model, const std::vector<int32_t>& branches, int32_t a);
