// The card number scanner: free-format decimals out of a stretch of a text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// values[0] holds value 1; entries without a number hold 0.0.
using ScanValues = std::array<float, 10>;

// Scans text positions first..last (counted from 1, last inclusive).
void alan(ScanValues& values, int32_t& count, int32_t first, int32_t last, std::string_view text);

// The first value of `field` read alone on a blank-filled card: what alan gives as value 1 for
// the field followed by a blank.
float alanfield(std::string_view field);
