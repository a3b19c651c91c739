// Ranges written again against the new order, so that each names the same atoms as before.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "keep/keepfile.hpp"
#include "keep/ranges.hpp"

// By an instruction's first line: the lines (without line ends) that replace its record.
using Rewrites = std::map<int32_t, std::vector<std::string>>;

// `written`: the atoms that are not Q-peaks (indices into file.atoms) in the order written.
// A range whose atoms stand there from its first to its last one keeps its text; otherwise
// it becomes the shortest list of names and ranges over the new order where its atoms form
// a set (SIMU, DELU, RIGU, ISOR, FLAT, CHIV, EADP, EXYZ, HFIX, ANIS), else the names in the
// order the range lists them. Ranges that a class resolves to different names keep their text.
Rewrites rewriteranges(const KeepFile& file, const std::vector<RangeUse>& uses, std::span<const int32_t> written);

// A record's tokens on lines of at most 80 characters, continued with " =", and its comment
// (from "!") at the end.
std::vector<std::string> wraprecord(const std::vector<std::string>& tokens, const std::string& comment);
