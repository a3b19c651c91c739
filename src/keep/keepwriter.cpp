// The writer copies bytes: nothing is added but context lines, nothing dropped but the
// context lines between units.
#include "keep/keepwriter.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "keep/context.hpp"
#include "keep/linewriter.hpp"
#include "keep/remarks.hpp"

namespace {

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
                   const std::vector<uint8_t>& elsewhere, KeptText& out) {
  for (int32_t line = first; line <= last; ++line) {
    if ((line < real && iscontextline(file, line)) || elsewhere[static_cast<size_t>(line)] != 0) continue;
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

// The remarks that open what the unit's context lines open: those brought to it and its own,
// in front of the context it restores (an AFIX group left open is closed first).
void appendopening(const KeepFile& file, const Unit& unit, int32_t real, const RemarkPlaces& remarks,
                   const std::vector<int32_t>& brought, WrittenContext& written, KeptText& out) {
  std::vector<int32_t> lines;
  for (const int32_t line : brought) {
    if (remarks.opening[static_cast<size_t>(line)] != 0) lines.push_back(line);
  }
  for (int32_t line = unit.first; line < real; ++line) {
    if (remarks.opening[static_cast<size_t>(line)] != 0 && remarks.elsewhere[static_cast<size_t>(line)] == 0) lines.push_back(line);
  }
  if (lines.empty()) return;
  written.closeafix(file.lines[static_cast<size_t>(lines.front())].afix, out);
  for (const int32_t line : lines) appendline(file, line, out);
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
  const RemarkPlaces remarks = placeremarks(file, split, order);
  std::vector<uint8_t> skipped = remarks.elsewhere;  // by line: written before or elsewhere
  for (size_t line = 0; line < skipped.size(); ++line) skipped[line] = skipped[line] != 0 || remarks.opening[line] != 0 ? 1 : 0;
  for (size_t i = 0; i < order.size(); ++i) {
    prefetchunits(file, split, order, i);
    const auto u = static_cast<size_t>(order[i]);
    const Unit& unit = split.units[u];
    const int32_t real = firstreal(file, unit.first, unit.last);
    appendopening(file, unit, real, remarks, remarks.before[u], written, out);
    appendemptyresidues(file, unit.first, real, written, out);
    written.restore(contextat(file, real), out);
    for (const int32_t line : remarks.before[u]) {
      if (remarks.opening[static_cast<size_t>(line)] == 0) appendline(file, line, out);
    }
    appendstretch(file, unit.first, unit.last, real, changes, skipped, out);
    written.follow(contextafter(file, unit.last));
    if (remarks.after[u].empty()) continue;
    // What it closes ends here: an AFIX group left open is closed before the remark.
    written.closeafix(file.lines[static_cast<size_t>(remarks.after[u].front())].afix, out);
    for (const int32_t line : remarks.after[u]) appendline(file, line, out);
  }

  const int32_t endlast = file.listend - 1;
  const int32_t real = firstreal(file, split.endpart, endlast);
  const ContextSetters atend = contextat(file, real);
  written.closeafix(atend.afix, out);
  // Remarks up to the last that says "end" close what stands before them: they stay there.
  const int32_t lead = lastclosing(file, split.endpart, real) + 1;
  for (int32_t line = split.endpart; line < lead; ++line) {
    if (isremark(file, line) && remarks.elsewhere[static_cast<size_t>(line)] == 0) appendline(file, line, out);
  }
  appendemptyresidues(file, std::max(lead, split.endpart), real, written, out);
  written.restore(atend, out, false);
  appendstretch(file, std::max(lead, split.endpart), endlast, real, changes, remarks.elsewhere, out);

  for (int32_t line = file.listend; line < static_cast<int32_t>(file.lines.size()); ++line) {
    appendline(file, line, out);
  }
  endlikeinput(file, out);
  return std::move(out.bytes);
}
