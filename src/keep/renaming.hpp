// The atoms' new names from the file and its sorted order: what the naming rules need,
// gathered from the atom list and the order's model.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "keep/keepfile.hpp"
#include "order/disorder.hpp"
#include "order/model.hpp"

struct RenamedAtom {
  int32_t residue = 0;
  std::string before, after;
};

struct Renaming {
  std::vector<std::string> names;  // by file atom: its new name (a Q-peak keeps its own)
  std::vector<RenamedAtom> table;  // every atom but the Q-peaks, in written order
  std::vector<std::string> notes;  // residues of a class not named wholly like the class
};

// `written`: the atoms that are not Q-peaks in written order; `parent`: by file atom, a
// hydrogen's parent or -1; `tabled`: the table is made too. InputError, naming the atom's
// line, for a name that cannot be made.
Renaming renameatoms(const KeepFile& file, const OrderModel& model, const DisorderSites& sites,
                     std::span<const int32_t> written, std::span<const int32_t> parent, bool tabled = true);
// The same with the names of a reference file: `refatom`, by file atom, the reference atom an
// atom matched (-1 for none), whose name it takes; the others numbered on after the
// reference's names. InputError also for two atoms of one residue that would carry
// one name.
Renaming renamelike(const KeepFile& file, const OrderModel& model, const DisorderSites& sites,
                    std::span<const int32_t> written, std::span<const int32_t> parent, const KeepFile& ref,
                    std::span<const int32_t> refatom, bool tabled = true);
