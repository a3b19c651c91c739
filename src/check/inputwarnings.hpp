// Everything in an input that the sort passes but a crystallographer should hear of: a file
// cut short, atoms named alike, unknown elements, atoms far outside the cell, names that read
// as another element than their type.
#pragma once

#include <vector>

#include "keep/keepfile.hpp"
#include "model/warning.hpp"

// The warnings of the file as a whole first, then the others in the order of their lines.
std::vector<Warning> inputwarnings(const KeepFile& file);
