// The four shared blocks that every routine of the run works on: atoms, names, cell, matrix.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Atom positions run from 1; element 0 is unused and element kMaxAtoms + 1 is the
// scratch slot of the record move, so a full table can still be reordered.
inline constexpr int32_t kMaxAtoms = 10000;
inline constexpr int32_t kSlots = kMaxAtoms + 2;
inline constexpr int32_t kNameLength = 12;

using Name = std::array<char, kNameLength>;

struct Par {
  int32_t natom;
  std::array<float, kSlots> sof, x, y, z, uiso;
  std::array<int32_t, kSlots> isfac, ifrag;
};

struct Cha {
  std::array<Name, kSlots> aname;
  // Grows with every saved line, so none is lost; header[0] is position 1, and a position
  // behind its end counts as a blank.
  std::string header;
};

struct Clc {
  float cella, cellb, cellc;
  float alpha, beta, gamma;
  float wavelength;
  float astar, bstar, cstar;
  float cosalphastar, cosbetastar, cosgammastar;
};

struct Mx {
  std::array<std::array<float, 3>, 3> amat;  // amat[i-1][j-1] is element (i, j)
  int32_t nz;
};

extern Par par;
extern Cha cha;
extern Clc clc;
extern Mx mx;

// Puts all four blocks back to the values they hold when the program starts.
void initialblocks();
