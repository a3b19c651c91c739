// Appending kept lines to the output with their own bytes and line ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "keep/keepfile.hpp"

// The text written so far, and how many bytes of it end its last line.
struct KeptText {
  std::string bytes;
  size_t lastend = 0;
};

// One input line and its end; the last line of a text that does not end in LF gets the
// file's line end, which the writer puts back as the input's own at the very end.
void appendline(const KeepFile& file, int32_t line, KeptText& out);
// An atom's first line with its name replaced and nothing else: the columns stay where the
// new name fits the old name's field (the name and the blanks after it).
void appendrenamed(const KeepFile& file, int32_t line, std::string_view name, KeptText& out);
// An input line and its continuation lines.
void appendrecord(const KeepFile& file, int32_t line, KeptText& out);
// A line that the writer makes, ended like the file's lines.
void appendmade(const KeepFile& file, std::string_view text, KeptText& out);
