// Names taken from a reference file: an atom matched to a reference atom takes its name, the
// other atoms are numbered on after the reference's highest number of their element, and
// hydrogens are named after their parents' new names.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "names/naming.hpp"

struct LikeNames {
  std::span<const std::string_view> given;  // by atom: the reference's name, empty for none
  // The element as the names spell it, upper-cased: the highest number the reference's names
  // of that element carry.
  std::map<std::string, int32_t, std::less<>> highest;
};

// The number a name carries after its letters ("C12A": 12); 0 for none.
int32_t namenumber(std::string_view name);

// `atoms` in written order. Throws NamingRefused for a name that would pass 4 characters, for
// more than 26 hydrogens on one number, and for two atoms of one residue that would carry one
// name (the refusal names the later one and says the other).
Naming namelike(std::span<const NamingAtom> atoms, const LikeNames& like);
