// The classic record format for the command line: the dialogue's reading, sorting and
// writing, with the file in memory and no questions asked.
#pragma once

#include <cstdint>
#include <string_view>

#include "cli/report.hpp"

// Sorts `input` as the dialogue would with these start-atom answers; InputError when the
// file cannot be read to its end.
SortedFile classicsort(std::string_view input, int32_t imode, const SortQuestions& questions);
