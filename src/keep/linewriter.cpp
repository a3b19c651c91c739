// Copying lines byte for byte.
#include "keep/linewriter.hpp"

void appendline(const KeepFile& file, int32_t line, std::string& out) {
  const KeepLine& l = file.lines[static_cast<size_t>(line)];
  out.append(file.text.substr(l.begin, l.length + l.endlength));
  if (l.endlength == 0) out += file.lineend;
}

void appendrecord(const KeepFile& file, int32_t line, std::string& out) {
  for (int32_t l = line; l <= file.lines[static_cast<size_t>(line)].recordend; ++l) appendline(file, l, out);
}

void appendmade(const KeepFile& file, std::string_view text, std::string& out) {
  out += text;
  out += file.lineend;
}
