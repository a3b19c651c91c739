// The header text the reader builds: the title line and the saved instruction lines,
// joined by '|', for the writer to put back at the top of the output file.
#pragma once

#include <cstdint>
#include <string_view>

// fill is the position of the last character written into the header (0: none yet).

// Starts the header over with "TITL" and the card; never runs out of room.
void storetitle(std::string_view card, int32_t& fill);

// Appends "|", the keyword and the card; false (nothing written) when the whole line
// would not fit into the header.
bool saveline(std::string_view key, std::string_view card, int32_t& fill);
