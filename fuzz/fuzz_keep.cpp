// Keep mode's pure path on arbitrary file bytes: reader, units and writer, with the units
// written in reverse. Besides the sanitizers it checks what must hold for every file that is
// accepted: the output has the input's lines, apart from context lines.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "keep/keepreader.hpp"
#include "keep/keepsort.hpp"
#include "keep/keepwriter.hpp"
#include "keep/units.hpp"
#include "model/inputerror.hpp"

namespace {

std::vector<std::string> splitatlf(std::string_view text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    lines.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// A line without the CRs at its end: whether a CR belongs to the line end or to the text (as
// on a last line without LF) changes nothing that is read.
std::string withoutcr(std::string_view line) {
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line);
}

// Lines without their ends, in sorted order, without the context lines the writer may drop
// or add. (A last line without an end gets the file's end when it moves.)
std::vector<std::string> content(std::string_view text, const std::set<std::string>& context) {
  std::vector<std::string> lines;
  for (const std::string& line : splitatlf(text)) {
    std::string kept = withoutcr(line);
    if (context.count(kept) == 0) lines.push_back(std::move(kept));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The real sort, ranges written again and all: every atom and Q-peak line comes back.
void sortkeepsatoms(const KeepFile& file, const std::string& text) {
  std::vector<std::string> atoms;
  for (int32_t line = 0; line < static_cast<int32_t>(file.lines.size()); ++line) {
    const LineKind kind = file.lines[static_cast<size_t>(line)].kind;
    if (kind == LineKind::atom || kind == LineKind::qpeak) atoms.push_back(withoutcr(file.linetext(line)));
  }
  std::sort(atoms.begin(), atoms.end());
  const std::vector<std::string> out = content(keepsort(text).text, {});
  if (!std::includes(out.begin(), out.end(), atoms.begin(), atoms.end())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const KeepFile file = readkeep(text);
    const UnitSplit split = findunits(file);
    std::vector<int32_t> order;
    for (auto u = static_cast<int32_t>(split.units.size()); u > 0; --u) order.push_back(u - 1);
    const std::string out = writekeep(file, split, order);
    std::set<std::string> context{"PART 0", "RESI 0", "AFIX 0"};
    // An AFIX line in force where a unit starts (inside a group that a Q-peak broke) is
    // copied like the other context lines.
    for (int32_t line = 0; line < static_cast<int32_t>(file.lines.size()); ++line) {
      const int32_t record = file.lines[static_cast<size_t>(line)].record;
      const bool afix = file.lines[static_cast<size_t>(record)].kind == LineKind::instruction &&
                        file.keyword(record) == "AFIX";
      if (afix || iscontextline(file, line)) context.emplace(withoutcr(file.linetext(line)));
    }
    if (content(text, context) != content(out, context)) std::abort();
    sortkeepsatoms(file, text);
  } catch (const InputError&) {
    // A refused file is a finding of the reader, not of the path.
  }
  return 0;
}
