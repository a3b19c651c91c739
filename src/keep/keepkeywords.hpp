// The instruction keywords keep mode knows: the classic reader's table and the newer ones.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "input/keywords.hpp"

inline constexpr std::array<std::string_view, 25> newerkeywords{
    "ABIN", "ADDA", "ANSC", "ANSR", "BASF", "BEDE", "CHAN", "FLAP", "HOPE",
    "LONE", "NCSY", "NEUT", "NOTR", "PRIG", "RANG", "REST", "RIGU", "RNUM",
    "SOCC", "STAG", "STIR", "TWIN", "TWST", "WIGL", "XNPD"};

// key: the first four characters of a line, upper-cased and blank-filled.
inline bool iskeyword(std::string_view key) {
  return insentry(key) > 0 ||
         std::find(newerkeywords.begin(), newerkeywords.end(), key) != newerkeywords.end();
}
