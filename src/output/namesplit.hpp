// Reading an atom name as label, residue class and residue number for the output file.
#pragma once

#include <array>
#include <cstdint>

#include "model/blocks.hpp"

struct NameParts {
  std::array<char, 4> label;     // the name in front of '_'
  std::array<char, 4> resclass;  // the letters behind '_', up to the first digit
  int32_t number;                // the residue number written behind the '_' and class
};

NameParts splitname(const Name& name);
