// A coordinate such as "0.9x1392" makes the line no atom at all for the reader, which then
// keeps it aside as some other line; an SFAC number beyond the SFAC list names no element.
#include "check/atomcheck.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keep/fields.hpp"
#include "model/inputerror.hpp"

namespace {

// A name, a scattering-factor number and three coordinates.
constexpr size_t kAtomStart = 5;
// A name, a scattering-factor number, three coordinates, an occupancy, six displacement
// values and a peak height: more than any atom line holds.
constexpr size_t kMostAtomFields = 16;
// Two of those four numbers read make a line an atom line with a fault, not some other text.
constexpr std::ptrdiff_t kFewestNumbersOfAnAtom = 2;
// A name, a scattering-factor number and one coordinate at least.
constexpr size_t kFewestFieldsOfAShortAtom = 3;

[[noreturn]] void unreadable(int32_t line, std::string_view name, std::string_view field) {
  throw InputError(line + 1, "atom " + std::string(name) + ": number '" + std::string(field) + "' cannot be read");
}

bool notnumber(std::string_view field) { return !isnumber(field); }

// The first field of the record that is no number, the name aside; empty when there is none.
// Every atom passes here: a usual line is split without allocating, and the four numbers
// that made the reader take the line for an atom are not read again.
std::string_view firstunreadable(const KeepFile& file, int32_t line) {
  for (int32_t l = line; l <= file.lines[static_cast<size_t>(line)].recordend; ++l) {
    const std::string_view text = meaningful(file.linetext(l));
    std::array<std::string_view, kMostAtomFields> usual;
    const size_t count = leadingfields(text, usual);
    const std::vector<std::string_view> many = count < usual.size() ? std::vector<std::string_view>{} : splitfields(text);
    const std::span<const std::string_view> fields =
        count < usual.size() ? std::span<const std::string_view>(usual.data(), count) : std::span(many);
    const size_t skipped = l == line ? std::min(kAtomStart, fields.size()) : 0;
    const auto bad = std::find_if(fields.begin() + static_cast<std::ptrdiff_t>(skipped), fields.end(), notnumber);
    if (bad != fields.end()) return *bad;
  }
  return {};
}

void checknumbers(const KeepFile& file, const KeepAtom& atom) {
  const std::string_view bad = firstunreadable(file, atom.line);
  if (!bad.empty()) unreadable(atom.line, atom.name, bad);
}

// A name followed by numbers only, too few of them for three coordinates: the line reads as
// some unknown instruction, and the atom would drop out of the model unseen.
void checktooshort(std::span<const std::string_view> fields, int32_t line) {
  if (fields.size() < kFewestFieldsOfAShortAtom || !std::all_of(fields.begin() + 1, fields.end(), isnumber)) return;
  const size_t coordinates = fields.size() - 2;
  throw InputError(line + 1, "atom " + std::string(fields[0]) + ": only " + std::to_string(coordinates) +
                                 (coordinates == 1 ? " coordinate" : " coordinates") +
                                 "; an atom line needs three (x, y and z)");
}

// A line that is neither instruction nor atom, but starts with a name and four values at
// least two of which are numbers, or with a name and numbers too few for an atom.
void checkatomlike(const KeepFile& file, int32_t line) {
  std::array<std::string_view, kAtomStart> fields;
  const size_t count = leadingfields(meaningful(file.linetext(line)), fields);
  if (count < fields.size()) return checktooshort(std::span<const std::string_view>(fields.data(), count), line);
  const auto numbers = std::count_if(fields.begin() + 1, fields.end(), isnumber);
  if (numbers < kFewestNumbersOfAnAtom) return;
  unreadable(line, fields[0], *std::find_if(fields.begin() + 1, fields.end(), notnumber));
}

void checksfac(const KeepFile& file, const KeepAtom& atom) {
  const auto elements = static_cast<int32_t>(file.elements.size());
  if (atom.sfac >= 1 && atom.sfac <= elements) return;
  const std::string named = elements == 0 ? "there is no SFAC line"
                                          : "the SFAC lines name " + std::to_string(elements) +
                                                (elements == 1 ? " element" : " elements");
  throw InputError(atom.line + 1, "atom " + atom.name + ": SFAC number " + std::to_string(atom.sfac) +
                                      " names no element (" + named + ")");
}

}  // namespace

void checkatoms(const KeepFile& file) {
  for (int32_t line = 0; line < file.listend; ++line) {
    const LineKind kind = file.lines[static_cast<size_t>(line)].kind;
    if (kind == LineKind::other) checkatomlike(file, line);
    const int32_t atom = file.atomat[static_cast<size_t>(line)];
    if ((kind != LineKind::atom && kind != LineKind::qpeak) || atom < 0) continue;
    checknumbers(file, file.atoms[static_cast<size_t>(atom)]);
    checksfac(file, file.atoms[static_cast<size_t>(atom)]);
  }
}
