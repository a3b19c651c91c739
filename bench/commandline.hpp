// Whole command-line runs in both output formats and with the picture, from 10000 to 200000
// atoms, with their peak memory and the floor of reading and writing alone.
#pragma once

// Prints the table and its targets; false when a run failed.
bool benchcommandline();
