// The cell that the CELL lines give: seven numbers, lengths above zero, angles that close.
#pragma once

#include "keep/keepfile.hpp"

// Throws InputError, naming the line, for the first CELL line in front of the tail that gives
// no cell; a file without any such line is refused too.
void checkcell(const KeepFile& file);
