// The instruction file reader: atom table, cell, Z and saved header lines from unit 1.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/blocks.hpp"

// The dialogue keeps the classic limit; kNoAtomLimit lets the table grow with the input.
// `atomlines`, when given, receives the line (from 1) of every atom read, for a caller that
// checks the reading against another reader.
void atominput(int32_t atomlimit = kMaxAtoms, std::vector<int32_t>* atomlines = nullptr);

// flag := 1 when the 80-character card holds a "=", else 0.
void checkend(std::string_view card, int32_t& flag);
