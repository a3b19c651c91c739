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

// What replaces the name and the blanks after it: the new name, padded to the old field where
// it fits, else followed by one blank; blanks holding a TAB stay as they are.
bool isblank(char c) { return c == ' ' || c == '\t'; }

// Where the name ends, and where the field after its blanks starts.
size_t nameend(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && !isblank(text[at])) ++at;
  return at;
}

size_t blanksend(std::string_view text, size_t from) {
  while (from < text.size() && isblank(text[from])) ++from;
  return from;
}

std::string renamedfield(std::string_view text, std::string_view name, size_t next) {
  const size_t blanks = nameend(text);
  const std::string_view gap = text.substr(blanks, next - blanks);
  std::string made(name);
  if (gap.find('\t') != std::string_view::npos) {
    made += gap;
  } else if (name.size() < next) {
    made.append(next - name.size(), ' ');
  } else {
    made += ' ';
  }
  return made;
}

}  // namespace

void appendrenamed(const KeepFile& file, int32_t line, std::string_view name, KeptText& out) {
  const KeepLine& l = file.lines[static_cast<size_t>(line)];
  const std::string_view text = file.text.substr(l.begin, l.length);
  const size_t blanks = nameend(text);
  const bool cut = !file.finalend && static_cast<size_t>(line) + 1 == file.lines.size();
  if (text.substr(0, blanks) == name || l.endlength == 0 || cut) {
    const size_t mark = out.bytes.size();
    appendline(file, line, out);
    if (text.substr(0, blanks) == name) return;
    const size_t next = blanksend(text, blanks);
    out.bytes.replace(mark, next, renamedfield(text, name, next));
    return;
  }
  // The usual line: the new field, then the rest of the line and its own end straight from the input.
  const size_t next = blanksend(text, blanks);
  out.bytes += renamedfield(text, name, next);
  out.bytes.append(file.text.substr(l.begin + next, l.length - next + l.endlength));
  out.lastend = l.endlength;
}

void appendrecord(const KeepFile& file, int32_t line, KeptText& out) {
  for (int32_t l = line; l <= file.lines[static_cast<size_t>(line)].recordend; ++l) appendline(file, l, out);
}

void appendmade(const KeepFile& file, std::string_view text, KeptText& out) {
  out.bytes += text;
  out.bytes += file.lineend;
  out.lastend = file.lineend.size();
}
