// What every instruction of a file names, with its ranges spelled out as the atoms they stand
// for: a check of our own that writing the ranges again kept their meaning.
#pragma once

#include <string>
#include <vector>

#include "keep/keepfile.hpp"

// One line per instruction in the head and the atom list (context lines aside): its keyword,
// and in every residue it works in, the atoms it names as NAME_residue, in order where the
// order counts, sorted where they form a set. The lines come sorted.
std::vector<std::string> namedatoms(const std::string& text);

// The same with every atom told by its site instead of its name (see atomsite), for a file
// whose atoms were renamed.
std::vector<std::string> namedsites(const std::string& text);

// An atom by where it stands rather than its name: residue, PART and the fields of its record
// after the name.
std::string atomsite(const KeepFile& file, int32_t atom);

// The atoms that instructions govern by position rather than by name, told by their sites:
// each AFIX group's atoms with the atom before the group, and the atoms after each SAME and
// ANIS n. Sorted.
std::vector<std::string> governedsites(const std::string& text);

// The lines of one sorted list missing from the other, each way, at most three of each; "" when
// the two agree.
std::string differences(const std::vector<std::string>& before, const std::vector<std::string>& after);
