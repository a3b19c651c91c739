// The shared atom table filled with a file's atoms as the classic passes expect them.
#pragma once

#include <cstdint>
#include <vector>

#include "keep/keepfile.hpp"

// Fills the table with the atoms that are not Q-peaks, in input order, in Cartesian
// coordinates by the file's cell; returns them (indices into file.atoms) by table position - 1.
std::vector<int32_t> filltable(const KeepFile& file);
