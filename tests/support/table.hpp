// Small atom tables for sorting tests, written straight into the shared blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/blocks.hpp"

struct TestAtom {
  std::string name;
  float x, y, z;
};

// Restores the start values of the blocks and fills positions 1.. with the atoms (no cell:
// the coordinates are used as they stand).
void loadtable(const std::vector<TestAtom>& atoms);

// n atoms in a straight line 1.5 apart, named <prefix>1..<prefix>n, starting at (x0, y0, z0).
std::vector<TestAtom> chain(const std::string& prefix, int n, float x0, float y0, float z0 = 0.0f);

Name nameof(const std::string& text);
std::vector<std::string> tablenames();  // positions 1..natom, trailing blanks removed
std::vector<int32_t> tablefragments();  // ifrag of positions 1..natom
