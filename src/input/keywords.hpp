// The instruction keywords that the reader knows, and the ones whose lines it saves.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Searched in this order; the first equal entry decides.
inline constexpr std::array<std::string_view, 85> ins{
    "TITL", "CELL", "LATT", "SYMM", "SFAC", "UNIT", "OMIT", "ESEL", "LIST", "FMAP",
    "GRID", "PLAN", "PATT", "PSEE", "PHAS", "MOLE", "MOVE", "SPIN", "FRAG", "TEXP",
    "TREF", "TIME", "SUBS", "HKLF", "END ", "AXIS", "ABSC", "FACE", "MERG", "FFES",
    "TANG", "PHIX", "L.S.", "AFLS", "BOND", "WGHT", "ILSF", "FVAR", "ANIS", "AFIX",
    "BLOC", "UNDO", "DFIX", "ZERR", "HFIX", "ACTA", "BIND", "BUMP", "CGLS", "CHIV",
    "CONF", "CONN", "DAMP", "DEFS", "DELU", "DISP", "EADP", "EQIV", "EXTI", "EXYZ",
    "FEND", "FLAT", "FREE", "ISOR", "LAUE", "MORE", "MPLA", "PART", "REM ", "RTAB",
    "SADI", "SAME", "SIMU", "SIZE", "SLIM", "SPEC", "SUMP", "SWAT", "TEMP", "RESI",
    "DANG", "ESD ", "WPDB", "SHEL", "HTAB"};

// The entry of ins that ends the reading.
inline constexpr int32_t kEndEntry = 25;

// Instructions of today's files that the table lacks; their lines are read and dropped like
// those of the table's unsaved keywords.
inline constexpr auto laterinstructions = std::to_array<std::string_view>(
    {"ABIN", "ADDA", "ANSC", "ANSR", "BASF", "BEDE", "CHAN", "FLAP", "HOPE", "LONE", "NCSY", "NEUT", "NOTR",
     "PRIG", "RANG", "REST", "RIGU", "RNUM", "SOCC", "STAG", "STIR", "TWIN", "TWST", "WIGL", "XNPD"});

// Lines with these keywords go into the header text.
inline constexpr std::array<std::string_view, 9> savedkeywords{
    "FVAR", "WGHT", "SYMM", "ZERR", "SFAC", "UNIT", "CELL", "LATT", "REM "};

// Four characters as one number: every line is looked up, and numbers compare fastest.
constexpr uint32_t packedkey(std::string_view key) {
  uint32_t packed = 0;
  for (size_t i = 0; i < 4 && i < key.size(); ++i) packed = packed << 8 | static_cast<unsigned char>(key[i]);
  return key.size() == 4 ? packed : 0;
}

template <size_t N>
constexpr std::array<uint32_t, N> packedkeys(const std::array<std::string_view, N>& keys) {
  std::array<uint32_t, N> packed{};
  std::transform(keys.begin(), keys.end(), packed.begin(), packedkey);
  return packed;
}

inline constexpr auto packedins = packedkeys(ins);
inline constexpr auto packedlater = packedkeys(laterinstructions);

// Files write instructions in any case: a key is compared in upper case, as the table spells
// it. Only ASCII letters change, whatever the locale.
constexpr std::array<char, 4> uppercasekey(const std::array<char, 4>& key) {
  std::array<char, 4> upper = key;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// The number of key in ins, counted from 1; 0 when key is not there.
inline int32_t insentry(std::string_view key) {
  const auto found = std::find(packedins.begin(), packedins.end(), packedkey(key));
  return key.size() != 4 || found == packedins.end() ? 0 : static_cast<int32_t>(found - packedins.begin()) + 1;
}

inline bool islaterinstruction(std::string_view key) {
  return key.size() == 4 &&
         std::find(packedlater.begin(), packedlater.end(), packedkey(key)) != packedlater.end();
}

inline bool issaved(std::string_view key) {
  return std::find(savedkeywords.begin(), savedkeywords.end(), key) != savedkeywords.end();
}
