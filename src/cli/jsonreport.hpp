// The report as one JSON object, for programs that call the command line.
#pragma once

#include <string>

#include "cli/report.hpp"

// One line: the input, what became of it (`outcome`), the atoms and Q-peaks, every fragment
// with its atoms in the order written, its start atom and whether it is a polymer, the units
// held in input order and the warnings.
std::string jsonreport(const std::string& input, const std::string& outcome, const SortedFile& sorted);
