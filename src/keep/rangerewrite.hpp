// Ranges written again against the new order, so that each names the same atoms as before.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keep/keepfile.hpp"
#include "keep/ranges.hpp"

// By an instruction's first line: the lines (without line ends) that replace its record.
using Rewrites = std::map<int32_t, std::vector<std::string>>;
// By an instruction's first line, by the field of a range's ">" or "<": the names that replace
// the range.
using RangeReplacements = std::map<int32_t, std::map<size_t, std::vector<std::string>>>;

// `written`: the atoms that are not Q-peaks (indices into file.atoms) in the order written.
// A range whose atoms stand there from its first to its last one keeps its text; otherwise
// it becomes the shortest list of names and ranges over the new order where its atoms form
// a set (SIMU, DELU, RIGU, ISOR, FLAT, CHIV, EADP, EXYZ, HFIX, ANIS), else the names in the
// order the range lists them. Ranges that a class resolves to different names keep their text.
Rewrites rewriteranges(const KeepFile& file, const std::vector<RangeUse>& uses, std::span<const int32_t> written);
// The ranges that must be written again and their names; `names` by atom, the names they are
// written with (empty: the atoms' own).
RangeReplacements replacedranges(const KeepFile& file, const std::vector<RangeUse>& uses,
                                 std::span<const int32_t> written, std::span<const std::string> names = {});

// A record's fields with its replaced ranges put in; `other` gives the text of every other
// field (by its index).
std::vector<std::string> withranges(const std::vector<std::string_view>& fields,
                                    const std::map<size_t, std::vector<std::string>>& byfield,
                                    const std::function<std::string(size_t, std::string_view)>& other);

// The comments of a record's lines: the text from each "!" on.
std::string recordcomment(const KeepFile& file, int32_t line);

// A record's tokens on lines of at most 80 characters, continued with " =", and its comment
// (from "!") at the end.
std::vector<std::string> wraprecord(const std::vector<std::string>& tokens, const std::string& comment);
