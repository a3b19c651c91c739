// The classic reader against keep mode's: the classic format is written only from the atoms
// that both read alike.
#pragma once

#include <cstdint>
#include <span>

#include "keep/keepfile.hpp"

// To be called when the classic reader has just filled the atom table from file.text, with
// `atomlines` the line (from 1) of each atom it read. Throws InputError, naming the line, at
// the first atom that one reader takes and the other does not, or reads with other numbers.
void checkclassicreading(const KeepFile& file, std::span<const int32_t> atomlines);
