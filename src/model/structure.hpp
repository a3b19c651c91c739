// The sorted structure as reports and pictures see it: atoms, bonds, fragments in written order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct StructureAtom {
  std::string name;                     // as written in the file
  std::string label;                    // the name with "_n" where the file has residues
  std::string element;                  // from SFAC, upper-case first letter ("C", "Fe"); "" unknown
  std::array<float, 3> position{};      // Cartesian, Å: the copy that bonds it to its fragment
  int32_t part = 0;
  int32_t residue = 0;
  bool hydrogen = false;
};

struct StructureBond {
  int32_t a = 0, b = 0;  // indices into SortedStructure::atoms, a < b
  float length = 0.0f;   // Å; longer than |position a - position b| only for a link to
                         // another copy of a polymer's fragment
};

struct StructureFragment {
  std::vector<int32_t> atoms;  // in written order
  int32_t start = -1;          // the atom the walk began at
  bool polymer = false;        // bonded to another copy of itself through symmetry
};

// A stretch of atoms that moves whole because an instruction holds them in a fixed order.
struct HeldUnit {
  int32_t line = 0;             // its instruction's line, from 1
  std::string what;             // "SAME", "ANIS n", "HFIX", "AFIX 6", a class range ...
  std::vector<int32_t> atoms;   // in written order
};

struct SortedStructure {
  std::vector<StructureAtom> atoms;           // the atoms sorted (not Q-peaks), in input order
  std::vector<StructureBond> bonds;
  std::vector<StructureFragment> fragments;   // in written order
  std::vector<HeldUnit> held;
};
