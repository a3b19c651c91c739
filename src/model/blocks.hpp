// The four shared blocks that every routine of the run works on: atoms, names, cell, matrix.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// Atom positions run from 1; element 0 is unused and the element behind the last record is
// the scratch slot of the record move, so a full table can still be reordered.
inline constexpr int32_t kMaxAtoms = 10000;
inline constexpr int32_t kSlots = kMaxAtoms + 2;
// A table without a limit of its own: the scratch slot's position still fits 32 bits.
inline constexpr int32_t kNoAtomLimit = std::numeric_limits<int32_t>::max() - 2;
inline constexpr int32_t kNameLength = 12;

using Name = std::array<char, kNameLength>;

// A name without the blanks that fill it.
inline std::string_view nametext(const Name& name) {
  const std::string_view text(name.data(), name.size());
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The per-atom arrays start with room for a dialogue's full table and grow with the input
// (makeroom), so code that fills a table of up to kMaxAtoms atoms need not ask for room.
template <class T>
using PerAtom = std::vector<T>;
template <class T>
PerAtom<T> startslots() {
  return PerAtom<T>(kSlots);
}

struct Par {
  int32_t natom = 0;
  PerAtom<float> sof = startslots<float>(), x = startslots<float>(), y = startslots<float>(),
                 z = startslots<float>(), uiso = startslots<float>();
  PerAtom<int32_t> isfac = startslots<int32_t>(), ifrag = startslots<int32_t>();
};

struct Cha {
  PerAtom<Name> aname = startslots<Name>();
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

// Makes the per-atom arrays hold positions 1..count and the scratch slot behind them; new
// elements are zero.
void makeroom(int32_t count);

// Puts all four blocks back to the values they hold when the program starts.
void initialblocks();
