// The atom a fragment's list starts from, as a crystallographer would choose it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "order/model.hpp"
#include "order/sharedsites.hpp"

// `fragment`: its atoms, ascending. `named`: the atoms named as start atoms, first named
// first, hydrogens already replaced by their parents. The named atom that stands in the
// fragment; else, among the candidates (the atoms other than hydrogen of the part written
// first, part 0 when the fragment has any, the major component of a shared site), the
// heaviest metal, else the centre
// of a star, else the one farthest from the centre of the fragment's atoms other than hydrogen.
int32_t startatom(const OrderModel& model, const SharedSites& shared, std::span<const int32_t> fragment,
                  std::span<const int32_t> named);
