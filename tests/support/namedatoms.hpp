// What every instruction of a file names, with its ranges spelled out as the atoms they stand
// for: a check of our own that writing the ranges again kept their meaning.
#pragma once

#include <string>
#include <vector>

// One line per instruction in the head and the atom list (context lines aside): its keyword,
// and in every residue it works in, the atoms it names as NAME_residue, in order where the
// order counts, sorted where they form a set. The lines come sorted.
std::vector<std::string> namedatoms(const std::string& text);
