// An atom lies on a ring when a bond to another atom other than hydrogen is no bridge.
#include "order/poorstart.hpp"

#include <algorithm>
#include <map>

#include "sort/branches.hpp"

namespace {

constexpr int32_t kBranching = 3;  // chemical neighbours

}  // namespace

// With two partners in part 0, two in part 1 and one in part 2 the result is 2 + 2 = 4.
int32_t chemicalneighbours(const OrderModel& model, int32_t a) {
  int32_t inpartzero = 0;
  std::map<int32_t, int32_t> inpart;
  for (const int32_t b : model.bonds.partners(a)) {
    const OrderAtom& partner = model.atoms[static_cast<size_t>(b)];
    if (partner.hydrogen || b == a) continue;
    ++(partner.part == 0 ? inpartzero : inpart[partner.part]);
  }
  int32_t most = 0;
  for (const auto& [part, count] : inpart) most = std::max(most, count);
  return inpartzero + most;
}

int32_t poorstartanchor(const OrderModel& model, const std::vector<int32_t>& branches, int32_t a) {
  if (chemicalneighbours(model, a) != 1) return -1;
  const auto partners = model.bonds.partners(a);
  // A count of 1 means at least one partner passes this test, so the result can be dereferenced;
  // of alternatives in several parts the first listed is taken.
  const auto on = *std::find_if(partners.begin(), partners.end(), [&](int32_t b) {
    return !model.atoms[static_cast<size_t>(b)].hydrogen && b != a;
  });
  if (chemicalneighbours(model, on) >= kBranching) return on;
  const auto around = model.bonds.partners(on);
  // Branches run parallel to the bond list: partner i has its entry at first + i.
  const auto first = static_cast<size_t>(model.bonds.start[static_cast<size_t>(on)]);
  for (size_t i = 0; i < around.size(); ++i) {
    // Bonds to hydrogens hold kNoBranch too, and would make a chain atom look like a ring atom.
    if (!model.atoms[static_cast<size_t>(around[i])].hydrogen && branches[first + i] == kNoBranch) return on;
  }
  return -1;
}
