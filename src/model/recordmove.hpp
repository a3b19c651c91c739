// Moving atom records inside the table: the one-record move and whole-record copies.
#pragma once

#include <cstdint>

#include "model/blocks.hpp"

// All eight values that make up the atom record at one position.
struct AtomRecord {
  float sof, x, y, z, uiso;
  int32_t isfac, ifrag;
  Name aname;
};

AtomRecord getrecord(int32_t position);
void putrecord(int32_t position, const AtomRecord& record);

// Moves the record at ifrom to ito (ito <= ifrom); the records in between move up by one.
void warikominarabakae(int32_t ito, int32_t ifrom);
