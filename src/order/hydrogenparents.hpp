// A hydrogen's parent: the nearest atom other than hydrogen bonded to it in its residue.
#pragma once

#include <cstdint>
#include <vector>

#include "order/model.hpp"

// By model atom: a hydrogen's parent, -1 for a hydrogen without one and for other atoms.
std::vector<int32_t> hydrogenparents(const OrderModel& model);
