// Colours of the atoms by their surroundings in the bond graph: what the order compares before
// coordinates or names, so that copies of one molecule are written alike.
#pragma once

#include <cstdint>
#include <vector>

#include "order/model.hpp"

// By atom, a number made from its element, part and bonds and those of the atoms around it up
// to a few bonds away (hydrogens aside). Atoms that the graph cannot tell apart, the same atom
// of two copies of one molecule or the two ortho carbons of a phenyl ring, get the same colour;
// atoms it can tell apart almost surely do not. A heavier element has a lower colour, and of
// one element a part written first (0, 1, -1, 2 ...); beyond that the numbers have no
// meaning: a choice between two such colours is arbitrary, but made alike in every copy.
std::vector<uint64_t> graphcolours(const OrderModel& model);
