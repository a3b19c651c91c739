// What became of each atom named to start a fragment, told where it is not what was asked:
// a hydrogen starts no walk, and a fragment starts from one atom only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "keep/keepfile.hpp"
#include "model/warning.hpp"
#include "order/model.hpp"
#include "order/walk.hpp"

struct NamedStart {
  std::string name;      // as given
  int32_t fileatom = 0;  // the atom it names
};

// One warning for each start that does not begin its fragment: a hydrogen (its parent's
// fragment is sorted from its parent), a second start in a fragment that has one already
// (the first named is taken), or a network without carbon (written by element).
std::vector<Warning> startfates(const KeepFile& file, const OrderModel& model, const Walk& walk,
                                const std::vector<NamedStart>& starts);
