// The header text the reader builds: the title line and the saved instruction lines,
// joined by '|', for the writer to put back at the top of the output file.
#pragma once

#include <cstddef>
#include <string_view>

// fill is the position of the last character written into the header (0: none yet).

// Starts the header over with "TITL" and the card; older text behind it stays.
void storetitle(std::string_view card, size_t& fill);

// Appends "|", the keyword and the card; the header grows as far as they need.
void saveline(std::string_view key, std::string_view card, size_t& fill);
