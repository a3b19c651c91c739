// Who is bonded to whom and which fragment holds what, found once for all panels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/structure.hpp"

class Bonding {
 public:
  explicit Bonding(const SortedStructure& structure);

  // A fragment's atoms in written order: those of the record that name an atom and that no
  // earlier fragment holds.
  const std::vector<int32_t>& members(int32_t fragment) const { return members_[static_cast<size_t>(fragment)]; }

  // The fragment that holds `atom` (-1: none) and the atom's index among its members.
  int32_t fragmentof(int32_t atom) const { return fragmentof_[static_cast<size_t>(atom)]; }
  int32_t indexof(int32_t atom) const { return indexof_[static_cast<size_t>(atom)]; }

  // The atoms bonded to `atom`.
  std::span<const int32_t> partners(int32_t atom) const {
    const auto a = static_cast<size_t>(atom);
    return {partners_.data() + start_[a], partners_.data() + start_[a + 1]};
  }

  // The bonds (indices into structure.bonds) and held units (into structure.held) that have
  // atoms in `fragment`; a bond between two fragments belongs to neither.
  const std::vector<int32_t>& bondsin(int32_t fragment) const { return bondsin_[static_cast<size_t>(fragment)]; }
  const std::vector<int32_t>& heldin(int32_t fragment) const { return heldin_[static_cast<size_t>(fragment)]; }

 private:
  std::vector<int32_t> fragmentof_, indexof_;
  std::vector<size_t> start_;
  std::vector<int32_t> partners_;
  std::vector<std::vector<int32_t>> members_, bondsin_, heldin_;
};

// A bond to another copy of a polymer's fragment: longer than the distance of its atoms here.
bool islink(const SortedStructure& structure, const StructureBond& bond);
