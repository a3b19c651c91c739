// Reading one atom line into the next record of the atom table.
#pragma once

#include <cstdint>
#include <string_view>

// key holds columns 1 to 4 of the line, card columns 5 to 84; cellsum is the sum of the
// cell lengths read so far. The run stops when the table already holds `atomlimit` atoms;
// the table must have room for one more.
void readatom(std::string_view key, std::string_view card, float cellsum, int32_t atomlimit);
