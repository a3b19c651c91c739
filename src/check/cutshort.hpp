// A file that stops before its HKLF and END lines may have lost atoms on the way: it is sorted,
// but not without a word.
#pragma once

#include <optional>
#include <string>

#include "keep/keepfile.hpp"

// The warning for a file with neither an HKLF nor an END line; none for a whole file.
std::optional<std::string> cutshortwarning(const KeepFile& file);
