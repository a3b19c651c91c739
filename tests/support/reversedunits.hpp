// Keep mode's reader, units and writer with the units in another order (reversed, or shuffled
// by a seed), their ranges written again, or with the atoms named otherwise: the same
// structure listed otherwise, for tests of what the writer keeps and of an order that depends
// on the structure alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "keep/keepfile.hpp"

std::string reversedunits(const std::string& text);
// A unit governed from the head stays first, since it must.
std::string shuffledunits(const std::string& text, uint32_t seed);
// The units in their own order, every atom named as `namesof` says (by file atom; a Q-peak
// keeping its own) and every instruction that names atoms written with the new names.
std::string renamedunits(const std::string& text, const std::function<std::vector<std::string>(const KeepFile&)>& namesof);
