// Whole command-line runs in both output formats and with the picture, from 10000 to 200000
// atoms, with their peak memory and the floor of reading and writing alone; --rename beside
// keep mode alone on molecules that are residues of one class, and --like with such a file
// against itself.
#pragma once

// Prints the table and its targets; false when a run failed.
bool benchcommandline();

// The --rename row and its target alone; false when a run failed, `met` false when the target
// is missed.
bool benchrename(bool& met);

// The --like row (the file against itself) and its target alone, as benchrename.
bool benchlike(bool& met);
