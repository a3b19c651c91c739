// The atom a fragment's list starts from, as a crystallographer would choose it.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "order/model.hpp"
#include "order/sharedsites.hpp"
#include "order/ties.hpp"

class StartAtoms {
 public:
  // `ties`: what settles what the rules leave open; `fragments`: every fragment's atoms,
  // ascending; `branches`: by bond, the size of the branch behind it (kNoBranch on a ring).
  StartAtoms(const OrderModel& model, const SharedSites& shared, const TieBreaks& ties,
             const std::vector<int32_t>& branches, const std::vector<std::vector<int32_t>>& fragments);

  // `fragment`: its atoms, ascending. `named`: the atoms named as start atoms, first named
  // first, hydrogens already replaced by their parents. The named atom that stands in the
  // fragment; else, among the candidates (the atoms other than hydrogen of the part written
  // first, part 0 when the fragment has any, the major component of a shared site), the
  // heaviest metal, else the centre of a star, else a unique heaviest atom with three or more
  // bonds, else the heteroatom of a lone ring, else the one farthest from the centre; an end
  // atom on a ring or a branching atom gives way to the atom it hangs on.
  int32_t choose(std::span<const int32_t> fragment, std::span<const int32_t> named) const;

 private:
  const OrderAtom& atom(int32_t a) const { return model_.atoms[static_cast<size_t>(a)]; }
  std::vector<int32_t> narrowed(const std::vector<int32_t>& among) const;
  int32_t starcentre(const std::vector<int32_t>& among) const;
  std::vector<int32_t> loneringheteroatoms(const std::vector<int32_t>& among) const;
  std::vector<int32_t> candidates(std::span<const int32_t> fragment) const;
  std::vector<double> fromcentre(std::span<const int32_t> fragment, const std::vector<int32_t>& among) const;
  int32_t best(std::span<const int32_t> fragment, const std::vector<int32_t>& tied) const;

  const OrderModel& model_;
  const SharedSites& shared_;
  const TieBreaks& ties_;
  const std::vector<int32_t>& branches_;
  // By colour: the farthest that an atom of it stands from its fragment's centre, over the
  // whole structure, so that every copy of a molecule starts at the same one of its atoms.
  std::unordered_map<uint64_t, double> reach_;
};
