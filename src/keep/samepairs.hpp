// The atoms a SAME names, paired with the atoms it governs: the n-th atom other than hydrogen
// behind the SAME lines is the counterpart of the n-th atom its list names.
#pragma once

#include <cstdint>
#include <vector>

#include "keep/atomlookup.hpp"
#include "keep/keepfile.hpp"

// By file atom: for an atom a SAME governs, the atom the SAME names in its place; -1 elsewhere.
std::vector<int32_t> samecounterparts(const KeepFile& file, const AtomLookup& lookup);
