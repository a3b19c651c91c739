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

// Atoms of a fragment written away from the rest of it, with the residue they belong to
// (a residue is written whole where it is first reached, even when its atoms lie in several
// fragments).
struct ApartAtoms {
  int32_t residue = 0;
  std::vector<int32_t> atoms;  // in written order
};

struct StructureFragment {
  std::vector<int32_t> atoms;  // in written order
  int32_t start = -1;          // the atom the walk began at
  bool polymer = false;        // bonded to another copy of itself through symmetry
  std::vector<ApartAtoms> apart;  // by residue, ascending: atoms not written with the start atom's stretch
};

// A stretch of atoms that moves whole because an instruction holds them in a fixed order.
struct HeldUnit {
  int32_t line = 0;             // its instruction's line, from 1
  std::string what;             // "SAME", "ANIS n", "HFIX", "AFIX 6", a class range ...
  std::vector<int32_t> atoms;   // in written order
};

// An instruction written again because a range of it no longer named its atoms in a row.
struct RewrittenRecord {
  int32_t line = 0;                 // its first line, from 1
  std::string what;                 // its keyword as written, upper-cased ("RIGU", "SADI_CCF3")
  struct Range {
    std::string text;               // as the input wrote it ("C1 > C6")
    bool together = true;           // its atoms still stand one after the other, in another order
  };
  std::vector<Range> ranges;
  std::vector<std::string> written;  // the lines written instead
};

// A remark among the atoms that moved with the unit it stands in front of.
struct MovedLine {
  int32_t line = 0;   // from 1
  bool rem = false;   // a REM line, else a comment (a line starting with a blank)
  int32_t with = -1;  // the first atom of its unit
};

// A molecule (its atoms other than hydrogen) and the molecule of a reference file whose order
// and names it took.
struct MatchedMolecule {
  std::vector<int32_t> atoms;      // in written order
  int32_t reference = 0;           // the reference's molecule, from 1 in the order of its first atoms; 0 for none
  std::string refstart;            // that molecule's first atom as the reference writes it ("C1", "O1_3")
  float rmsd = 0.0f;               // Å, of the matched atoms after the best superposition
  bool inverted = false;           // its mirror image fitted
  std::vector<int32_t> unmatched;  // of `atoms`, those the reference has no atom for
};

struct SortedStructure {
  std::vector<StructureAtom> atoms;           // the atoms sorted (not Q-peaks), in input order
  std::vector<StructureBond> bonds;
  std::vector<StructureFragment> fragments;   // in written order
  std::vector<HeldUnit> held;
  std::vector<RewrittenRecord> rewritten;  // by line
  std::vector<MovedLine> moved;            // by line
  std::vector<MatchedMolecule> matched;    // --like: every molecule, in written order
};
