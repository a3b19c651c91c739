// New names that follow the written order: element and number, counted per element in each
// scope, a letter for each alternative of a disorder site, hydrogens after their parents, the
// residues of a class named alike.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The texts are views: the caller keeps them for as long as the atoms are named.
struct NamingAtom {
  std::string_view element;       // the element as the names spell it ("C", "CL", "H", "D")
  bool hydrogen = false;
  std::string_view name;          // the name it has now, upper-cased
  int32_t residue = 0;
  std::string_view residueclass;  // upper-cased; empty for none
  int32_t part = 0;
  int32_t site = -1;          // its disorder site (atoms other than hydrogen), -1 for none
  std::array<float, 3> position{};  // Cartesian, Å
  int32_t parent = -1;        // a hydrogen's parent (an index into the same list), -1 for none
};

struct Naming {
  std::vector<std::string> names;  // by atom
  std::vector<std::string> notes;  // residues of a class named otherwise than the class
};

// A name that cannot be made: the atom it would go to and why.
struct NamingRefused {
  int32_t atom = 0;
  std::string what;
};

// `atoms` in written order. Throws NamingRefused for a name that would pass 4 characters or a
// number with more than 26 hydrogens.
Naming nameatoms(std::span<const NamingAtom> atoms);
