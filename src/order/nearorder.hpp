// The atoms in the order of the grid cells they stand in, so that a pass over them meets
// near atoms one after another.
#pragma once

#include <cstdint>
#include <vector>

#include "order/model.hpp"

// Every atom once: by cell of a few Å along x, then y, then z; within a cell by number.
std::vector<int32_t> nearorder(const OrderModel& model);
