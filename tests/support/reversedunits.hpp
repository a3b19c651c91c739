// Keep mode's reader, units and writer with the units in another order (reversed, or shuffled
// by a seed), their ranges written again: the same structure listed otherwise, for tests of
// what the writer keeps and of an order that depends on the structure alone.
#pragma once

#include <cstdint>
#include <string>

std::string reversedunits(const std::string& text);
// A unit governed from the head stays first, since it must.
std::string shuffledunits(const std::string& text, uint32_t seed);
