// An inorganic network (a polymer without carbon: a mineral, an intermetallic, a salt) is
// listed by element, heaviest first, as its formula reads.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "order/model.hpp"
#include "order/sharedsites.hpp"

// A polymer with no carbon atom.
bool inorganicnetwork(const OrderModel& model, std::span<const int32_t> fragment);

// The fragment's atoms other than hydrogen by element, heaviest first, then in the model's own
// order (residue, name); atoms that share a site stand together, the major component first.
std::vector<int32_t> byelement(const OrderModel& model, const SharedSites& shared, std::span<const int32_t> fragment);
