// Appending kept lines to the output with their own bytes and line ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "keep/keepfile.hpp"

// One input line and its end; a last line without an end gets the file's line end, which
// the writer takes off again at the very end when the input had none.
void appendline(const KeepFile& file, int32_t line, std::string& out);
// An input line and its continuation lines.
void appendrecord(const KeepFile& file, int32_t line, std::string& out);
// A line that the writer makes, ended like the file's lines.
void appendmade(const KeepFile& file, std::string_view text, std::string& out);
