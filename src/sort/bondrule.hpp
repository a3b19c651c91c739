// The second bond test, by atomic radii and disorder parts, that a caller may put in place of
// the classic distance test.
#pragma once

#include <cstdint>
#include <vector>

// The bond test. Empty: the classic test (squared distance below 4.0). Otherwise, by input
// position 1..natom (element 0 unused): bonded when d² < L², L = r_i + r_j + 0.5 Å, computed in
// single precision (L² = L·L, d² formed exactly as squareddistance does), and never between two
// atoms in different non-zero parts.
struct BondRule {
  std::vector<float> radius;
  std::vector<int32_t> part;
  bool classic() const { return radius.empty(); }
};
