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

// One input line and its end; a last line without an end gets the file's line end, which
// the writer takes off again at the very end when the input had none.
void appendline(const KeepFile& file, int32_t line, KeptText& out);
// An input line and its continuation lines.
void appendrecord(const KeepFile& file, int32_t line, KeptText& out);
// A line that the writer makes, ended like the file's lines.
void appendmade(const KeepFile& file, std::string_view text, KeptText& out);
