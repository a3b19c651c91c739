// Finding atoms of the atom list by name in the residue that an instruction addresses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "keep/keepfile.hpp"

class AtomLookup {
 public:
  explicit AtomLookup(const KeepFile& file);

  // The atom (index into file.atoms) that `name` means to an instruction working in
  // `residue`; a suffix "_n", "_+" or "_-" on the name chooses the residue itself. -1: none.
  int32_t find(std::string_view name, int32_t residue) const;

  // The residues an instruction works in: its keyword's suffix ("_n", "_class", "_*"), else
  // the one in force at its line.
  std::vector<int32_t> residues(std::string_view keyword, int32_t inforce) const;

 private:
  int32_t neighbour(int32_t residue, int32_t step) const;

  std::unordered_map<std::string, int32_t> atoms_;  // upper-cased name, '\n', residue
  std::vector<int32_t> numbers_;                    // the residue numbers, ascending, 0 included
  std::unordered_map<std::string, std::vector<int32_t>> byclass_;
};
