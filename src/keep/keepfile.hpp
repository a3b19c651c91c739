// An instruction file as keep mode reads it: its lines with their bytes, what each line is,
// the atoms of the atom list and the PART, RESI and AFIX lines in force everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

enum class LineKind : uint8_t {
  instruction,   // a known keyword, with or without a suffix
  atom,          // a name, a scattering-factor number and three coordinates
  qpeak,         // an atom named Q and digits
  continuation,  // the next line of a record whose text holds "="
  comment,       // an empty line or one starting with a blank or TAB, not a continuation
  fragment,      // between FRAG and FEND
  include,       // "+file"
  other,
};

// No line sets this context: PART 0, RESI 0 or AFIX 0 is in force.
inline constexpr int32_t kNoSetter = -1;

struct KeepLine {
  size_t begin = 0;      // where its text starts in the file
  size_t length = 0;     // its text, without the line end
  size_t endlength = 0;  // 2 for CR LF, 1 for LF or a CR that ends the text, 0 for none
  LineKind kind = LineKind::other;
  std::array<char, 4> key{' ', ' ', ' ', ' '};  // the first four characters, upper-cased
  int32_t record = 0;     // the line that starts its record (itself unless a continuation)
  int32_t recordend = 0;  // the last line of the record that this line starts
  int32_t value = 0;      // PART n, RESI n or AFIX n of a context line
  // A RESI line among the atoms whose residue holds no line of its own: the next RESI line
  // or the end of the atom list comes first. The writer keeps it.
  bool emptyresidue = false;
  // The PART, RESI and AFIX lines in force where this line stands (set by earlier lines).
  int32_t part = kNoSetter, resi = kNoSetter, afix = kNoSetter;
};

struct KeepAtom {
  int32_t line = 0;  // its first line; its record ends at lines[line].recordend
  std::string name;
  std::string key;   // the name upper-cased, for look-ups
  int32_t sfac = 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float sof = 11.0f;     // the occupancy as written, free-variable code and all
  float u = 0.0f;        // the first displacement value (0 when there is none)
  int32_t ucount = 0;    // how many displacement values the record gives
  bool qpeak = false;
  bool hydrogen = false;
  int32_t part = 0, residue = 0, afix = 0;  // in force at its line
};

struct KeepFile {
  std::string_view text;
  std::vector<KeepLine> lines;
  int32_t liststart = 0, listend = 0;  // the atom list: lines liststart..listend-1
  std::vector<KeepAtom> atoms;         // the atom list's atoms and Q-peaks, in input order
  std::vector<int32_t> atomat;         // by line: the atom whose record starts there, or -1
  std::vector<std::string> elements;   // by SFAC number, from 1
  std::vector<int32_t> elementlines;   // by SFAC number, from 1: the SFAC line naming it
  std::array<float, 6> cell{};         // the last CELL line's
  std::map<int32_t, std::string> residueclass;  // residue number: its class, upper-cased
  std::string lineend = "\n";          // for lines that the writer makes
  bool finalend = true;                // the text ends in LF: its last line has a whole line end

  std::string_view linetext(int32_t line) const {
    const KeepLine& l = lines[static_cast<size_t>(line)];
    return text.substr(l.begin, l.length);
  }
  // The n of the PART, RESI or AFIX line `setter` (0 for kNoSetter).
  int32_t valueof(int32_t setter) const {
    return setter == kNoSetter ? 0 : lines[static_cast<size_t>(setter)].value;
  }
  std::string_view keyword(int32_t line) const {
    const auto& key = lines[static_cast<size_t>(line)].key;
    return {key.data(), key.size()};
  }
};
