// How well a file's atom order reads: the figures a crystallographer checks by eye.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct OrderQuality {
  int32_t atoms = 0;
  int32_t fragments = 0;
  int32_t fragmentssplit = 0;           // fragments whose atoms do not stand together
  int32_t hydrogens = 0;                // hydrogens with a parent
  int32_t hydrogensaway = 0;            // ... not right after it (other hydrogens aside)
  int32_t sites = 0;                    // disorder sites
  int32_t sitessplit = 0;               // ... not written as consecutive blocks
  int32_t partswitches = 0;             // neighbours in the list with different PARTs
  int32_t residues = 0;                 // residues other than 0
  int32_t residuessplit = 0;            // ... whose atoms do not stand together
  int32_t neighbours = 0;               // consecutive non-hydrogen atoms of one fragment
  int32_t neighboursbonded = 0;         // ... that are bonded
  int32_t rings = 0;                    // 5- and 6-rings of atoms other than hydrogen and metals
  int32_t ringsinsequence = 0;          // ... written one after the other round the ring
  // End atoms: atoms other than hydrogen whose only such neighbour is the atom they hang on.
  int32_t endatoms = 0;
  int32_t endsastray = 0;          // ... before it (unless they start their fragment) or over 6 places after
  int32_t sitesunmatched = 0;      // disorder sites whose further blocks do not follow the first's order
  int32_t classresidues = 0;       // residues of a class other than its lowest-numbered one
  int32_t classresiduesastray = 0; // ... whose names do not stand in the lowest one's order
  int32_t minorstarts = 0;         // fragments whose first atom is in a minor component
  int32_t stars = 0;               // fragments with one atom bonded to all their others (at least 3)
  int32_t starsoffcentre = 0;      // ... whose first atom is not that centre
  int32_t copies = 0;              // fragments that repeat an earlier one (Z' > 1, ions of a salt)
  int32_t copiesastray = 0;        // ... not written in the sequence of the first copy
  int32_t copiesheld = 0;          // ... of which an instruction holds atoms in input order
  int32_t endstarts = 0;           // fragments opened by an end atom on a ring or a branching atom
  // Items out of order that hold atoms an instruction keeps in input order (SAME, ANIS n,
  // HFIX, rigid groups, class ranges): not the sort's doing, so counted apart from the
  // figures above.
  int32_t fragmentsheld = 0, hydrogensheld = 0, sitesheld = 0, residuesheld = 0;
  int32_t endsheld = 0, sitesunmatchedheld = 0, classresiduesheld = 0, minorstartsheld = 0, starsheld = 0;
};

// The figures of the file's own order, bonds as keep mode finds them.
OrderQuality orderquality(std::string_view text);

// One figure a line, for people; every line starts with two blanks.
std::string qualityreport(const OrderQuality& quality);
