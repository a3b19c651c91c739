// Keep mode's reader: lines with their bytes and ends, what each line is, the context in force
// at each line, the atom list and its atoms' fields.
#include "keep/keepreader.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "input/alan.hpp"
#include "keep/fields.hpp"
#include "keep/keepkeywords.hpp"
#include "keep/recordfields.hpp"
#include "model/inputerror.hpp"
#include "model/integerpart.hpp"

namespace {

// Below this sum of cell lengths no cell counts as read: coordinates stay as written.
constexpr float kSmallestCellSum = 3.1f;

void splitlines(KeepFile& file) {
  const std::string_view text = file.text;
  file.lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t at = 0;
  while (at < text.size()) {
    const size_t newline = text.find('\n', at);
    KeepLine line;
    line.begin = at;
    if (newline == std::string_view::npos) {
      // A last line cut after the CR of its CR LF ends in that CR.
      line.endlength = text.back() == '\r' ? 1 : 0;
      line.length = text.size() - at - line.endlength;
      at = text.size();
    } else {
      const bool crlf = newline > at && text[newline - 1] == '\r';
      line.length = newline - at - (crlf ? 1 : 0);
      line.endlength = crlf ? 2 : 1;
      at = newline + 1;
    }
    file.lines.push_back(line);
  }
  file.finalend = text.empty() || text.back() == '\n';
  if (!file.lines.empty() && file.lines.front().endlength == 2) file.lineend = "\r\n";
}

std::array<char, 4> keyof(std::string_view text) {
  std::array<char, 4> key{' ', ' ', ' ', ' '};
  for (size_t i = 0; i < 4 && i < text.size(); ++i) {
    const char c = text[i] == '\t' ? ' ' : text[i];
    key[i] = uppercase(c);
  }
  return key;
}

bool startsblank(std::string_view text) {
  return !text.empty() && (text.front() == ' ' || text.front() == '\t');
}

bool isqpeakname(std::string_view name) {
  return name.size() > 1 && (name.front() == 'Q' || name.front() == 'q') &&
         std::all_of(name.begin() + 1, name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool looksatom(std::string_view text) {
  std::array<std::string_view, 5> fields;
  return leadingfields(meaningful(text), fields) == fields.size() &&
         std::all_of(fields.begin() + 1, fields.end(), isnumber);
}

std::string_view firstfield(std::string_view text) {
  std::array<std::string_view, 1> field;
  return leadingfields(text, field) == 1 ? field[0] : std::string_view{};
}

LineKind kindof(std::string_view text, std::string_view key, bool infragment) {
  if (infragment && key != "FEND") return LineKind::fragment;
  if (text.empty() || startsblank(text)) return LineKind::comment;
  if (text.front() == '+') return LineKind::include;
  if (iskeyword(key)) return LineKind::instruction;
  if (!looksatom(text)) return LineKind::other;
  return isqpeakname(firstfield(text)) ? LineKind::qpeak : LineKind::atom;
}

bool continues(std::string_view text, LineKind kind, std::string_view key) {
  if (kind == LineKind::comment || kind == LineKind::fragment || kind == LineKind::include) return false;
  if (key == "TITL" || key == "REM ") return false;
  return meaningful(text, false).find('=') != std::string_view::npos;
}

// The first number of an instruction after its keyword, as an integer (0 when none).
int32_t firstnumber(std::string_view text) {
  const auto fields = splitfields(meaningful(text));
  for (size_t i = 1; i < fields.size(); ++i) {
    if (isnumber(fields[i])) return integerpart(numbervalue(fields[i]));
  }
  return 0;
}

std::string firstname(std::string_view text) {
  const auto fields = splitfields(meaningful(text));
  for (size_t i = 1; i < fields.size(); ++i) {
    if (!isnumber(fields[i])) return uppercased(fields[i]);
  }
  return {};
}

struct Context {
  int32_t part = kNoSetter, resi = kNoSetter, afix = kNoSetter;
};

// Records the context a line sets, after giving it the context in force before it.
void trackcontext(KeepFile& file, int32_t index, Context& context) {
  KeepLine& line = file.lines[static_cast<size_t>(index)];
  line.part = context.part;
  line.resi = context.resi;
  line.afix = context.afix;
  if (line.kind != LineKind::instruction) return;
  const std::string_view key = file.keyword(index);
  const std::string_view text = file.linetext(index);
  if (key == "PART") {
    context.part = index;
  } else if (key == "AFIX") {
    context.afix = index;
  } else if (key == "RESI") {
    context.resi = index;
    file.residueclass[firstnumber(text)] = firstname(text);
  } else {
    return;
  }
  line.value = firstnumber(text);
}

void readsfac(KeepFile& file, int32_t index) {
  const auto fields = recordfields(file, index);
  // With scattering coefficients the line names one element, its first field.
  if (fields.size() > 2 && isnumber(fields[2])) {
    file.elements.emplace_back(fields[1]);
    file.elementlines.push_back(index);
    return;
  }
  for (size_t i = 1; i < fields.size(); ++i) file.elements.emplace_back(fields[i]);
  file.elementlines.resize(file.elements.size(), index);
}

float cellsumof(std::string_view text, std::array<float, 6>& cell) {
  ScanValues values;
  int32_t count = 0;
  // The classic reader's card: columns 5 to 84, blank-filled.
  std::string card(text.size() > 4 ? text.substr(4, 80) : std::string_view{});
  card.resize(80, ' ');
  alan(values, count, 1, 80, card);
  std::copy(values.begin() + 1, values.begin() + 7, cell.begin());
  return cell[0] + cell[1] + cell[2];
}

void classify(KeepFile& file) {
  bool infragment = false;
  int32_t record = -1;  // the record that the next blank-started line would continue
  Context context;
  for (int32_t i = 0; i < static_cast<int32_t>(file.lines.size()); ++i) {
    KeepLine& line = file.lines[static_cast<size_t>(i)];
    const std::string_view text = file.linetext(i);
    line.record = i;
    line.recordend = i;
    if (record >= 0 && startsblank(text)) {
      line.kind = LineKind::continuation;
      line.record = record;
      file.lines[static_cast<size_t>(record)].recordend = i;
      if (meaningful(text, false).find('=') == std::string_view::npos) record = -1;
      trackcontext(file, i, context);
      continue;
    }
    line.key = keyof(text);
    const std::string_view key = file.keyword(i);
    line.kind = kindof(text, key, infragment);
    if (line.kind == LineKind::instruction && key == "FRAG") infragment = true;
    if (line.kind == LineKind::instruction && key == "FEND") infragment = false;
    record = continues(text, line.kind, key) ? i : -1;
    trackcontext(file, i, context);
  }
}

// The first HKLF or END line from `from` on, where the tail starts; the line count when none.
int32_t findtail(const KeepFile& file, int32_t from) {
  for (int32_t i = from; i < static_cast<int32_t>(file.lines.size()); ++i) {
    const std::string_view key = file.keyword(i);
    if (file.lines[static_cast<size_t>(i)].kind == LineKind::instruction && (key == "HKLF" || key == "END ")) {
      return i;
    }
  }
  return static_cast<int32_t>(file.lines.size());
}

// Instructions that name atoms and may stand among them: between a SAME or ANIS n and the
// first atom they go with the atoms as they would among them.
bool restraint(std::string_view key) {
  static constexpr std::array<std::string_view, 22> kKeys{"SADI", "DFIX", "DANG", "FLAT", "CHIV", "DELU", "SIMU", "RIGU",
                                                          "ISOR", "EADP", "EXYZ", "NCSY", "BUMP", "BIND", "FREE", "MPLA",
                                                          "RTAB", "CONF", "HTAB", "SUMP", "XNPD", "REM "};
  return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end();
}

// SAME and ANIS n before the first atom, with only restraints and comments between, govern
// it as they would among the atoms, so they open the atom list: a structure then reads alike
// whichever unit its file lists first.
int32_t withgoverninglines(const KeepFile& file, int32_t start) {
  int32_t opened = start;
  for (int32_t line = start; line > 0;) {
    const int32_t before = file.lines[static_cast<size_t>(line - 1)].record;
    const KeepLine& l = file.lines[static_cast<size_t>(before)];
    line = before;
    if (l.kind == LineKind::comment) continue;
    if (l.kind != LineKind::instruction) break;
    const std::string_view key = file.keyword(before);
    const auto fields = recordfields(file, before);
    const bool counted = key == "ANIS" && fields.size() >= 2 && isnumber(fields[1]);
    if (key == "SAME" || counted) {
      opened = before;
    } else if (!restraint(key)) {
      break;
    }
  }
  return opened;
}

// Atoms stand in front of the first HKLF or END: the Q-peaks of a .res behind them are tail.
int32_t findliststart(const KeepFile& file) {
  const auto tail = file.lines.begin() + findtail(file, 0);
  const auto first = std::find_if(file.lines.begin(), tail, [](const KeepLine& l) {
    return l.kind == LineKind::atom || l.kind == LineKind::qpeak;
  });
  // A structure not yet solved: an empty atom list where the tail starts.
  if (first == tail) return static_cast<int32_t>(tail - file.lines.begin());
  int32_t start = static_cast<int32_t>(first - file.lines.begin());
  // An atom inside an AFIX group: the list starts at the AFIX line that opened the group.
  while (true) {
    const int32_t afix = file.lines[static_cast<size_t>(start)].afix;
    if (afix == kNoSetter || file.lines[static_cast<size_t>(afix)].value == 0) return withgoverninglines(file, start);
    start = afix;
  }
}

float coordinate(float value, float cellsum) {
  return std::fabs(value) > 8.0f && cellsum > kSmallestCellSum ? value - 10.0f : value;
}

bool ishydrogen(const KeepFile& file, int32_t sfac) {
  if (sfac < 1 || sfac > static_cast<int32_t>(file.elements.size())) return false;
  const std::string element = uppercased(file.elements[static_cast<size_t>(sfac - 1)]);
  return element == "H" || element == "D";
}

KeepAtom readatomrecord(const KeepFile& file, int32_t index, float cellsum) {
  const KeepLine& line = file.lines[static_cast<size_t>(index)];
  const RecordFields record(file, index);
  const std::span<const std::string_view> fields = record.fields();
  if (line.recordend == index && meaningful(file.linetext(index), false).find('=') != std::string_view::npos) {
    throw InputError(index + 1, "the atom " + std::string(fields[0]) + " (line " + std::to_string(index + 1) +
                                    ") ends with \"=\" but no continuation line follows");
  }
  KeepAtom atom;
  atom.line = index;
  atom.name = std::string(fields[0]);
  atom.key = uppercased(fields[0]);
  atom.qpeak = line.kind == LineKind::qpeak;
  atom.sfac = integerpart(numbervalue(fields[1]) + 0.5f);
  atom.x = coordinate(numbervalue(fields[2]), cellsum);
  atom.y = coordinate(numbervalue(fields[3]), cellsum);
  atom.z = coordinate(numbervalue(fields[4]), cellsum);
  if (fields.size() > 5) atom.sof = numbervalue(fields[5]);
  atom.ucount = fields.size() > 6 ? static_cast<int32_t>(fields.size() - 6) : 0;
  if (atom.ucount > 0) atom.u = numbervalue(fields[6]);
  atom.hydrogen = ishydrogen(file, atom.sfac);
  atom.part = file.valueof(line.part);
  atom.residue = file.valueof(line.resi);
  atom.afix = file.valueof(line.afix);
  return atom;
}

bool isrem(const KeepFile& file, int32_t line) {
  return file.lines[static_cast<size_t>(line)].kind == LineKind::instruction && file.keyword(line) == "REM ";
}

void markemptyresidues(KeepFile& file) {
  int32_t open = -1;  // the RESI line of a residue that has no line yet
  for (int32_t i = file.liststart; i < file.listend; i = file.lines[static_cast<size_t>(i)].recordend + 1) {
    const KeepLine& line = file.lines[static_cast<size_t>(i)];
    if (line.kind == LineKind::comment || isrem(file, i)) continue;
    const bool instruction = line.kind == LineKind::instruction;
    const std::string_view key = file.keyword(i);
    if (instruction && key == "RESI") {
      if (open >= 0) file.lines[static_cast<size_t>(open)].emptyresidue = true;
      open = line.value != 0 ? i : -1;
    } else if (!instruction || !(key == "PART" || (key == "AFIX" && line.value == 0))) {
      open = -1;
    }
  }
  if (open >= 0) file.lines[static_cast<size_t>(open)].emptyresidue = true;
}

// SFAC and CELL lines in front of the atom list's end; the last CELL line gives the cell.
float readcellandelements(KeepFile& file) {
  float cellsum = 0.0f;
  for (int32_t i = 0; i < file.listend; ++i) {
    if (file.lines[static_cast<size_t>(i)].kind != LineKind::instruction) continue;
    if (file.keyword(i) == "SFAC") readsfac(file, i);
    if (file.keyword(i) == "CELL") cellsum = cellsumof(file.linetext(i), file.cell);
  }
  return cellsum;
}

}  // namespace

KeepFile readkeep(std::string_view text) {
  KeepFile file;
  file.text = text;
  splitlines(file);
  classify(file);
  file.liststart = findliststart(file);
  file.listend = findtail(file, file.liststart);
  markemptyresidues(file);
  const float cellsum = readcellandelements(file);
  file.atomat.assign(file.lines.size(), -1);
  auto atomline = [&](int32_t i) {
    const LineKind kind = file.lines[static_cast<size_t>(i)].kind;
    return kind == LineKind::atom || kind == LineKind::qpeak;
  };
  size_t atoms = 0;
  for (int32_t i = file.liststart; i < file.listend; ++i) atoms += atomline(i) ? 1 : 0;
  file.atoms.reserve(atoms);
  for (int32_t i = file.liststart; i < file.listend; ++i) {
    if (!atomline(i)) continue;
    file.atomat[static_cast<size_t>(i)] = static_cast<int32_t>(file.atoms.size());
    file.atoms.push_back(readatomrecord(file, i, cellsum));
  }
  return file;
}
