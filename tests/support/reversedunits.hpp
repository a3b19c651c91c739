// Keep mode's reader, units and writer with the units written in reverse: an order as far
// from the input's as there is, for tests of what the writer keeps.
#pragma once

#include <string>

std::string reversedunits(const std::string& text);
