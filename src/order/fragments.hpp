// The fragments the order is written in: atoms joined by bonds, and the blocks of one disorder
// site with each other (a solvent molecule that stands in the place of a bonded ligand belongs
// to the ligand's fragment).
#pragma once

#include <cstdint>
#include <vector>

#include "order/disorder.hpp"
#include "order/model.hpp"

// Each fragment's atoms ascending, the fragments by their lowest atom.
std::vector<std::vector<int32_t>> orderfragments(const OrderModel& model, const DisorderSites& sites);
