// Copies of one molecule or ion (Z' > 1, the anions of a salt): written in the first copy's
// sequence or not, and fragments opened by an end atom that a chemist would not start at.
#pragma once

#include <cstdint>
#include <vector>

#include "order/model.hpp"

struct CopyFigures {
  int32_t copies = 0;        // fragments of two or more atoms other than hydrogen that repeat an earlier one
  int32_t copiesastray = 0;  // ... whose sequence differs from the first copy's
  int32_t copiesheld = 0;    // ... and either holds atoms an instruction keeps in input order
  int32_t endstarts = 0;     // fragments whose first atom is an end atom on a ring or branching atom
};

// `fragments`: each fragment's atoms in the order the file lists them, fragments in the order
// of their first atoms. A copy is in the first copy's sequence when position k of one holds
// the same element and part as position k of the other and the same positions are bonded
// (atoms other than hydrogen only). `held`: by atom, whether an instruction keeps it in input
// order (a copy so held is counted apart).
CopyFigures copyfigures(const OrderModel& model, const std::vector<std::vector<int32_t>>& fragments,
                        const std::vector<uint8_t>& held);
