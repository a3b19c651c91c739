// Generated instruction files whose atoms form units of every common kind, stored in shuffled
// order, for comparing keep mode's order with the straightforward sorting.
#pragma once

#include <cstdint>
#include <string>

// Zig-zag carbon chains of assorted lengths, some in residues, with riding hydrogens in AFIX
// groups, hydrogens tied to their carbon by a negative U, free hydrogens listed away from
// their carbon (a few filed under another residue), PART 1/2 disorder and a few Q-peaks;
// the same seed gives the same file.
std::string unitstructure(uint32_t seed, int32_t molecules);
