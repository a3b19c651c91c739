// The writer copies bytes: nothing is added but context lines, nothing dropped but the
// context lines between units.
#include "keep/keepwriter.hpp"

#include <utility>

#include "keep/context.hpp"
#include "keep/linewriter.hpp"

namespace {

bool iscomment(const KeepFile& file, int32_t line) {
  const KeepLine& l = file.lines[static_cast<size_t>(line)];
  return l.kind == LineKind::comment || (l.kind == LineKind::instruction && file.keyword(line) == "REM ");
}

// The first line from `first` to `last` that is neither a comment nor a context line;
// last + 1 when there is none.
int32_t firstreal(const KeepFile& file, int32_t first, int32_t last) {
  for (int32_t line = first; line <= last; ++line) {
    if (!iscomment(file, line) && !iscontextline(file, line)) return line;
  }
  return last + 1;
}

// What the writer changes in the lines it keeps.
struct Changes {
  const Rewrites& rewrites;
  std::span<const std::string> names;
};

// One line, or a whole record written again; returns the last line it stands for.
int32_t appendkept(const KeepFile& file, int32_t line, const Changes& changes, KeptText& out) {
  const Rewrites& rewrites = changes.rewrites;
  const auto found = rewrites.find(line);
  if (found == rewrites.end()) {
    const int32_t atom = file.atomat[static_cast<size_t>(line)];
    if (atom >= 0 && !changes.names.empty()) {
      appendrenamed(file, line, changes.names[static_cast<size_t>(atom)], out);
    } else {
      appendline(file, line, out);
    }
    return line;
  }
  for (const std::string& made : found->second) appendmade(file, made, out);
  return file.lines[static_cast<size_t>(line)].recordend;
}

// Lines first..last, without the context lines in front of `real`, which the restored
// context replaces.
void appendstretch(const KeepFile& file, int32_t first, int32_t last, int32_t real, const Changes& changes,
                   KeptText& out) {
  for (int32_t line = first; line <= last; ++line) {
    if (line < real && iscontextline(file, line)) continue;
    line = appendkept(file, line, changes, out);
  }
}

// The residues without atoms declared in front of a unit's first real line: written first,
// as the context that the unit needs is then set after them.
void appendemptyresidues(const KeepFile& file, int32_t first, int32_t real, WrittenContext& written, KeptText& out) {
  for (int32_t line = first; line < real; ++line) {
    if (!file.lines[static_cast<size_t>(line)].emptyresidue) continue;
    appendrecord(file, line, out);
    written.residuewritten(line);
  }
}

// The output ends as the input does: where the input's last line had no LF, the line end
// after the last line written is the one the input's last line had (a CR alone, or none).
void endlikeinput(const KeepFile& file, KeptText& out) {
  if (file.finalend) return;
  out.bytes.resize(out.bytes.size() - out.lastend);
  const KeepLine& last = file.lines.back();
  out.bytes.append(file.text.substr(last.begin + last.length, last.endlength));
  out.lastend = last.endlength;
}

// Units come in a new order, from anywhere in the input: while one is written, the next
// one's text and the line after that one's are asked for, so that the waits overlap (the text
// is found through the line, which must be there first).
void prefetchunits(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> order, size_t i) {
  if (i + 2 < order.size()) {
    __builtin_prefetch(&file.lines[static_cast<size_t>(split.units[static_cast<size_t>(order[i + 2])].first)]);
  }
  if (i + 1 < order.size()) {
    const KeepLine& line = file.lines[static_cast<size_t>(split.units[static_cast<size_t>(order[i + 1])].first)];
    __builtin_prefetch(file.text.data() + line.begin);
    __builtin_prefetch(file.text.data() + line.begin + line.length);
  }
}

}  // namespace

std::string writekeep(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> order,
                      const Rewrites& rewrites, std::span<const std::string> names) {
  const Changes changes{rewrites, names};
  KeptText out;
  out.bytes.reserve(file.text.size() + 256);
  for (int32_t line = 0; line < file.liststart; ++line) line = appendkept(file, line, changes, out);

  WrittenContext written(file, contextat(file, file.liststart));
  for (size_t i = 0; i < order.size(); ++i) {
    prefetchunits(file, split, order, i);
    const Unit& unit = split.units[static_cast<size_t>(order[i])];
    const int32_t real = firstreal(file, unit.first, unit.last);
    appendemptyresidues(file, unit.first, real, written, out);
    written.restore(contextat(file, real), out);
    appendstretch(file, unit.first, unit.last, real, changes, out);
    written.follow(contextafter(file, unit.last));
  }

  const int32_t endlast = file.listend - 1;
  const int32_t real = firstreal(file, split.endpart, endlast);
  const ContextSetters atend = contextat(file, real);
  written.closeafix(atend.afix, out);
  appendemptyresidues(file, split.endpart, real, written, out);
  written.restore(atend, out, false);
  appendstretch(file, split.endpart, endlast, real, changes, out);

  for (int32_t line = file.listend; line < static_cast<int32_t>(file.lines.size()); ++line) {
    appendline(file, line, out);
  }
  endlikeinput(file, out);
  return std::move(out.bytes);
}
