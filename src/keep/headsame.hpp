// A SAME for a residue class that stands before the first atom governs the first atoms of the
// list, whatever they are: where those are not of its class, it was most likely meant for the
// class's first residue.
#pragma once

#include <cstdint>
#include <optional>

#include "keep/keepfile.hpp"
#include "model/warning.hpp"

// The warning for the head SAME lines `first` to `last` that govern the atoms up to line
// `through`, when one of them names a residue class and a governed atom other than hydrogen
// is not of that class; none otherwise.
std::optional<Warning> headsamewarning(const KeepFile& file, int32_t first, int32_t last, int32_t through);
