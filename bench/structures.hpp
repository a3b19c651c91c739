// Large generated structures for the benchmark, written as result files with a cubic cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Site {
  float x, y, z;  // Cartesian, Å
};

// Simple cubic network 1.5 Å apart (six bonds an atom, diagonals 2.1 Å), stored shuffled.
std::vector<Site> shufflednetwork(int32_t count);
// Molecules of 20 atoms (blocks of 5 x 2 x 2 sites 1.5 Å apart) one after another, the atoms of
// each in shuffled order.
std::vector<Site> molecules(int32_t count);
// The same molecules with all atoms of the file shuffled together, so that every molecule is
// spread over the whole table.
std::vector<Site> interleavedmolecules(int32_t count);
// One unbranched chain folded into rows, stored from its last atom to its first.
std::vector<Site> reversedchain(int32_t count);

// The text of a result file: title, a cubic cell holding every site, the atoms as C1, C2, ...
std::string resultfile(const std::string& title, const std::vector<Site>& sites);
// The same with every `permolecule` sites a residue of the class MOL, numbered from 1, its atoms
// named C1, C2, ... as listed: molecules named alike, as class restraints need.
std::string residuefile(const std::string& title, const std::vector<Site>& sites, int32_t permolecule);
