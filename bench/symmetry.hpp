// The bond search through symmetry on generated crystals, beside the search among the atoms as
// listed that keep mode makes today.
#pragma once

// Prints the table and its targets; false when a target is missed.
bool benchsymmetry();
