// The command line: `fragsort [OPTIONS] INPUT`, no questions asked.
#pragma once

// Sorts the files the arguments name; returns the exit status (0 done, 1 a file could not be
// read, written or sorted, 2 a usage error).
int commandline(int argc, const char* const* argv);
