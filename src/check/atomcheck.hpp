// Atom lines whose numbers cannot be read or are too few, and scattering-factor numbers that
// name no element.
#pragma once

#include "keep/keepfile.hpp"

// Throws InputError, naming the line, for the first line in front of the tail that is an
// atom (or starts like one) with a number that cannot be read, with fewer than three
// coordinates, or whose SFAC number names no element of the SFAC lines.
void checkatoms(const KeepFile& file);
