// What the order is decided from: the atoms in an order of their own (not the file's), their
// Cartesian positions, elements, parts, residues and bonds.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/bondtest.hpp"
#include "model/graph.hpp"

struct OrderAtom {
  int32_t fileatom = 0;             // index into file.atoms
  std::array<float, 3> position{};  // Cartesian, Å: the copy that joins it to its fragment
  int32_t element = 0;              // atomic number, 0 when unknown
  bool metal = false;
  bool hydrogen = false;
  int32_t part = 0, residue = 0;
  int32_t name = 0;           // its upper-cased name as a number, alike for alike names in residues
  int32_t residueclass = 0;   // the rank of its residue's class among all classes, 0 for none
  float occupancy = 1.0f;     // with free variables resolved
  bool polymer = false;  // its fragment runs on through the crystal
};

struct OrderModel {
  // The atoms that are not Q-peaks, ordered by residue number, upper-cased name and record
  // text: any listing of the same structure numbers them alike.
  std::vector<OrderAtom> atoms;
  std::vector<int32_t> indexof;  // by file atom: its index in `atoms`, -1 for a Q-peak
  Graph bonds;
  // Pairs of atoms in different non-zero parts that would be bonded but for their parts.
  std::vector<std::pair<int32_t, int32_t>> overlaps;
  // By bond, as `bonds.partner` holds it at both ends: its length to the copy bonded (empty
  // when the lengths were not asked for).
  std::vector<float> bondlengths;
};

// The squared distance as the bond test forms it.
inline float squareddistance(const OrderAtom& a, const OrderAtom& b) {
  return squareddistance(a.position[0], a.position[1], a.position[2], b.position[0], b.position[1], b.position[2]);
}

// Whether part a is written before part b: 0 before 1 before 2, a negative part behind the
// positive one of the same size.
bool partbefore(int32_t a, int32_t b);
