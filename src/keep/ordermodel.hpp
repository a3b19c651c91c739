// The order's model built from a file: its atoms, their elements and bonds through the file's
// symmetry.
#pragma once

#include "keep/keepfile.hpp"
#include "order/model.hpp"

// `symmetry`: bonds also to the copies that the file's SYMM and LATT make; else only between
// the atoms as listed. `lengths`: each bond's length too (only a described structure shows it).
OrderModel ordermodel(const KeepFile& file, bool symmetry = true, bool lengths = true);

