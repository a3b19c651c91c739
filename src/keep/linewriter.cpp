// Copying lines byte for byte.
#include "keep/linewriter.hpp"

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

void appendrecord(const KeepFile& file, int32_t line, KeptText& out) {
  for (int32_t l = line; l <= file.lines[static_cast<size_t>(line)].recordend; ++l) appendline(file, l, out);
}

void appendmade(const KeepFile& file, std::string_view text, KeptText& out) {
  out.bytes += text;
  out.bytes += file.lineend;
  out.lastend = file.lineend.size();
}
