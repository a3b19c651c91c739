// A structure listed as a new data set of it would arrive: its units shuffled, its atoms
// given other names (every instruction naming the same atoms) and its coordinates moved by
// up to 0.01 Å. For tests that must find a structure again however it is listed and named.
#pragma once

#include <cstdint>
#include <string>

// The names are those of the file's own atoms, dealt out again among atoms of one element
// (hydrogens among hydrogens) in one residue, alike in every residue of a class. A coordinate
// written with a free-variable code stays as it is.
std::string scrambled(const std::string& text, uint32_t seed);
