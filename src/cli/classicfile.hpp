// The classic record format for the command line: the dialogue's reading, sorting and
// writing, with the file in memory and no questions asked.
#pragma once

#include <cstdint>

#include "cli/report.hpp"
#include "keep/keepfile.hpp"

// Sorts the checked file's text as the dialogue would with these start-atom answers;
// InputError when the file cannot be read to its end, or when the classic reader would take
// other atoms from it than keep mode's reader does.
SortedFile classicsort(const KeepFile& file, int32_t imode, const SortQuestions& questions);
