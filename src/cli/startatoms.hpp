// Start atoms named on the command line: the answers to the named-start question, and what
// became of each name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/warning.hpp"
#include "sort/sortfrag.hpp"

// 1 (named start atoms) when any name is given, else 0 (the farthest atom of each fragment).
int32_t startmode(const std::vector<std::string>& names);

// Answers each fragment's question with the name of its atom that one of `names` names
// (compared without regard to case), or with blanks when none does; the pause is passed.
SortQuestions startquestions(const std::vector<std::string>& names);

// After the sort: each name that names no atom, or whose atom's fragment was not re-sorted
// from it, in plain words.
std::vector<Warning> startwarnings(const std::vector<std::string>& names, const SortSummary& summary);
