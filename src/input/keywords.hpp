// The instruction keywords that the reader knows, and the ones whose lines it saves.
#pragma once

#include <algorithm>
#include <array>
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

// Lines with these keywords go into the header text.
inline constexpr std::array<std::string_view, 9> savedkeywords{
    "FVAR", "WGHT", "SYMM", "ZERR", "SFAC", "UNIT", "CELL", "LATT", "REM "};

// Four characters as one number: every line is looked up, and numbers compare fastest.
constexpr uint32_t packedkey(std::string_view key) {
  uint32_t packed = 0;
  for (size_t i = 0; i < 4 && i < key.size(); ++i) packed = packed << 8 | static_cast<unsigned char>(key[i]);
  return key.size() == 4 ? packed : 0;
}

inline constexpr std::array<uint32_t, ins.size()> packedins = [] {
  std::array<uint32_t, ins.size()> packed{};
  std::transform(ins.begin(), ins.end(), packed.begin(), packedkey);
  return packed;
}();

// The number of key in ins, counted from 1; 0 when key is not there.
inline int32_t insentry(std::string_view key) {
  const auto found = std::find(packedins.begin(), packedins.end(), packedkey(key));
  return key.size() != 4 || found == packedins.end() ? 0 : static_cast<int32_t>(found - packedins.begin()) + 1;
}

inline bool issaved(std::string_view key) {
  return std::find(savedkeywords.begin(), savedkeywords.end(), key) != savedkeywords.end();
}
