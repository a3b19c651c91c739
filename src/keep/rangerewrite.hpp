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
// The names that replace a range, and whether its atoms still stand one after the other (in
// another order).
struct RangeReplacement {
  std::vector<std::string> names;
  bool together = true;
};
// By an instruction's first line, by the field of a range's ">" or "<": what replaces the range.
using RangeReplacements = std::map<int32_t, std::map<size_t, RangeReplacement>>;

// Why an instruction was written again: each range it held that no longer named its atoms.
struct RewriteNote {
  int32_t line = 0;  // the instruction's first line, from 0
  struct Range {
    std::string text;      // as the input wrote it, "C1 > C6"
    bool together = true;  // its atoms still stand one after the other, in another order
  };
  std::vector<Range> ranges;
};

// `written`: the atoms that are not Q-peaks (indices into file.atoms) in the order written.
// A range whose atoms stand there from its first to its last one keeps its text; otherwise
// it becomes the shortest list of names and ranges over the new order where its atoms form
// a set (SIMU, DELU, RIGU, ISOR, FLAT, CHIV, EADP, EXYZ, HFIX, ANIS), else the names in the
// order the range lists them. A run of atoms is written as a range only where it holds what
// its ends suggest (F1B > F4B: F1B F2B F3B F4B, hydrogens aside), so that the range says what
// it holds. Ranges that a class resolves to different names keep their text.
// `notes`, when given, gets why each record was written again, in the order of the lines.
Rewrites rewriteranges(const KeepFile& file, const std::vector<RangeUse>& uses, std::span<const int32_t> written,
                       std::vector<RewriteNote>* notes = nullptr);
// The ranges that must be written again and their names; `names` by atom, the names they are
// written with (empty: the atoms' own).
RangeReplacements replacedranges(const KeepFile& file, const std::vector<RangeUse>& uses,
                                 std::span<const int32_t> written, std::span<const std::string> names = {});

// A record's fields with its replaced ranges put in; `other` gives the text of every other
// field (by its index).
std::vector<std::string> withranges(const std::vector<std::string_view>& fields,
                                    const std::map<size_t, RangeReplacement>& byfield,
                                    const std::function<std::string(size_t, std::string_view)>& other);

// The comments of a record's lines: the text from each "!" on.
std::string recordcomment(const KeepFile& file, int32_t line);

// A record's tokens on lines of at most 80 characters, continued with " =", and its comment
// (from "!") at the end.
std::vector<std::string> wraprecord(const std::vector<std::string>& tokens, const std::string& comment);
