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
  void fill() const;  // the atoms by name, once

  const KeepFile& file_;
  // Upper-cased name, '\n', residue: filled at the first look-up, so that a file that names no
  // atom outside its atom list never pays for it.
  mutable std::unordered_map<std::string, int32_t> atoms_;
  mutable bool filled_ = false;
  std::vector<int32_t> numbers_;                    // the residue numbers, ascending, 0 included
  std::unordered_map<std::string, std::vector<int32_t>> byclass_;
};
