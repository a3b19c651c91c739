// Atoms that share a site: alternatives within 0.1 Å of each other (EXYZ, a mixed metal site).
#pragma once

#include <cstdint>
#include <vector>

#include "order/model.hpp"

struct SharedSites {
  // By site, its atoms other than hydrogen, the major component (highest occupancy) first.
  std::vector<std::vector<int32_t>> sites;
  std::vector<int32_t> siteof;  // by atom: its site, -1 for an atom that shares none
  // By atom: 1 when another atom of its site and of its part has a higher occupancy (an
  // alternative in another part is written in that part's place, whatever its occupancy).
  std::vector<uint8_t> minorinpart;

  bool minor(int32_t atom) const { return minorinpart[static_cast<size_t>(atom)] != 0; }
  // The first of its site, or an atom that shares none.
  bool leads(int32_t atom) const {
    const int32_t site = siteof[static_cast<size_t>(atom)];
    return site < 0 || sites[static_cast<size_t>(site)].front() == atom;
  }
};

SharedSites sharedsites(const OrderModel& model);
