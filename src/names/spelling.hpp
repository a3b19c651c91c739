// How the new names spell each element: as most of the file's own names of that element do.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

struct SpelledAtom {
  std::string_view symbol;  // the element as its scattering factor names it ("Cl", "CL", "D")
  std::string_view name;    // the atom's name as written
};

// By element symbol upper-cased: the spelling most names of its atoms begin with ("CL" in
// CL3, "Cl" in Cl3); the symbol itself where no name spells it, and on a tie the spelling met
// first.
std::map<std::string, std::string> elementspellings(std::span<const SpelledAtom> atoms);
