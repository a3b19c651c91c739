// Copying lines byte for byte.
#include "keep/linewriter.hpp"

#include <algorithm>
#include <string>

void appendline(const KeepFile& file, int32_t line, KeptText& out) {
  const KeepLine& l = file.lines[static_cast<size_t>(line)];
  // The last line of a text that does not end in LF (no end, or a CR alone) ends like the
  // file's lines wherever it stands: a line written after it must not join it.
  const bool cut = !file.finalend && static_cast<size_t>(line) + 1 == file.lines.size();
  if (l.endlength != 0 && !cut) {
    out.bytes.append(file.text.substr(l.begin, l.length + l.endlength));
    out.lastend = l.endlength;
    return;
  }
  out.bytes.append(file.text.substr(l.begin, l.length));
  out.bytes += file.lineend;
  out.lastend = file.lineend.size();
}

namespace {

std::string renamedtext(std::string_view text, std::string_view name) {
  const size_t blanks = std::min(text.find_first_of(" \t"), text.size());
  const size_t next = std::min(text.find_first_not_of(" \t", blanks), text.size());
  const std::string_view gap = text.substr(blanks, next - blanks);
  std::string made(name);
  if (gap.find('\t') != std::string_view::npos) {
    made += gap;
  } else if (name.size() < next) {
    made.append(next - name.size(), ' ');
  } else {
    made += ' ';
  }
  made += text.substr(next);
  return made;
}

}  // namespace

void appendrenamed(const KeepFile& file, int32_t line, std::string_view name, KeptText& out) {
  const KeepLine& l = file.lines[static_cast<size_t>(line)];
  const std::string_view text = file.text.substr(l.begin, l.length);
  if (text.substr(0, std::min(text.find_first_of(" \t"), text.size())) == name) {
    appendline(file, line, out);
    return;
  }
  const size_t mark = out.bytes.size();
  appendline(file, line, out);
  out.bytes.replace(mark, l.length, renamedtext(text, name));
}

void appendrecord(const KeepFile& file, int32_t line, KeptText& out) {
  for (int32_t l = line; l <= file.lines[static_cast<size_t>(line)].recordend; ++l) appendline(file, l, out);
}

void appendmade(const KeepFile& file, std::string_view text, KeptText& out) {
  out.bytes += text;
  out.bytes += file.lineend;
  out.lastend = file.lineend.size();
}
