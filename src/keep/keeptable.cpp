// Names, scattering factors and coordinates only: the passes read nothing else.
#include "keep/keeptable.hpp"

#include <algorithm>

#include "model/blocks.hpp"
#include "model/orthogonal.hpp"

namespace {

// The table's names have a fixed length: a shorter one is filled up with blanks, a longer one is
// cut off.
Name tablename(const std::string& name) {
  Name padded;
  padded.fill(' ');
  std::copy_n(name.begin(), std::min(name.size(), padded.size()), padded.begin());
  return padded;
}

std::vector<int32_t> sortedatoms(const KeepFile& file) {
  std::vector<int32_t> sorted;
  for (size_t a = 0; a < file.atoms.size(); ++a) {
    if (!file.atoms[a].qpeak) sorted.push_back(static_cast<int32_t>(a));
  }
  return sorted;
}

}  // namespace

// The table counts from 1 and the returned list from 0: table position 1 holds the atom sorted[0].
// Room is made for all atoms before the first is written.
std::vector<int32_t> filltable(const KeepFile& file) {
  const std::vector<int32_t> sorted = sortedatoms(file);
  initialblocks();
  const auto count = static_cast<int32_t>(sorted.size());
  makeroom(count);
  par.natom = count;
  for (int32_t p = 1; p <= count; ++p) {
    const KeepAtom& atom = file.atoms[static_cast<size_t>(sorted[static_cast<size_t>(p - 1)])];
    const auto i = static_cast<size_t>(p);
    cha.aname[i] = tablename(atom.name);
    par.isfac[i] = atom.sfac;
    par.x[i] = atom.x;
    par.y[i] = atom.y;
    par.z[i] = atom.z;
    par.ifrag[i] = 0;
  }
  clc.cella = file.cell[0];
  clc.cellb = file.cell[1];
  clc.cellc = file.cell[2];
  clc.alpha = file.cell[3];
  clc.beta = file.cell[4];
  clc.gamma = file.cell[5];
  // Must come last: it turns the coordinates in the table into Cartesian ones and needs the cell
  // set above. The atoms in the file keep theirs as read.
  orthogonal(1);
  return sorted;
}
