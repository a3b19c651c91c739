// Every bond of a structure through its symmetry: atom i is bonded to atom j when an image of j
// under a symmetry operation and a lattice translation lies close enough to i as listed.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <gemmi/symmetry.hpp>

#include "model/cellgeometry.hpp"
#include "symmetry/placement.hpp"

// The atoms by index 0..n-1, as plain arrays of one length.
struct SymmetryAtoms {
  std::span<const float> x, y, z;     // fractional, as read
  std::span<const float> radius;      // covalent radius, Å
  std::span<const int32_t> part;      // PART
  std::span<const uint8_t> hydrogen;  // non-zero for H and D
};

struct SymmetryBond {
  int32_t partner = 0;
  int32_t transform = 0;  // index into transforms(): maps the partner onto the image bonded here
};

// Bonded: d² < L², L = r_i + r_j + 0.5 Å, in single precision, the image's Cartesian
// coordinates formed as the table's conversion forms an atom's; never two hydrogens, never two
// different non-zero PARTs. To an image other than the atom as listed, an atom of a negative
// PART is never bonded to one of a non-zero PART (the refinement program's rule for disorder
// about special positions), and an atom's own image closer than kSameSite is the atom itself on
// a special position. Without a usable cell (none read, or one with no volume) only the atoms as
// listed are bonded, as the table's coordinates stand.
class SymmetryBonds {
 public:
  // `operations` as alloperations gives them; the identity is taken whether given or not.
  static SymmetryBonds find(const SymmetryAtoms& atoms, const CellValues& cell,
                            std::span<const gemmi::Op> operations);
  // The same graph without symmetry: bonds between the atoms as listed only, as the table's
  // search finds them.
  static SymmetryBonds aslisted(const SymmetryAtoms& atoms, const CellValues& cell);

  int32_t count() const { return static_cast<int32_t>(start_.size()) - 1; }

  // The images bonded to `atom`, ascending by partner, then by transform.
  std::span<const SymmetryBond> partners(int32_t atom) const {
    const auto a = static_cast<size_t>(atom);
    return {bonds_.data() + start_[a], bonds_.data() + start_[a + 1]};
  }

  // The transforms, the identity first: operation and lattice translation in one operator,
  // whose translation is not wrapped into the cell.
  std::span<const gemmi::Op> transforms() const { return transforms_; }
  const gemmi::Op& transform(int32_t index) const { return transforms_[static_cast<size_t>(index)]; }

  // The same atoms with only the bonds that `keep(atom, bond)` accepts (a rule stricter than
  // the one searched with); the transforms stay as they are.
  template <class Keep>
  SymmetryBonds keeping(Keep keep) const {
    SymmetryBonds kept = *this;
    kept.bonds_.clear();
    for (int32_t a = 0; a < count(); ++a) {
      kept.start_[static_cast<size_t>(a)] = static_cast<int32_t>(kept.bonds_.size());
      for (const SymmetryBond& bond : partners(a)) {
        if (keep(a, bond)) kept.bonds_.push_back(bond);
      }
    }
    kept.start_.back() = static_cast<int32_t>(kept.bonds_.size());
    return kept;
  }

  // Whether images were searched (a usable cell) or only the atoms as listed.
  bool periodic() const { return periodic_; }
  const CellMatrix& amat() const { return amat_; }
  // The atom's fractional coordinates as read.
  Point fractional(int32_t atom) const { return fractional_[static_cast<size_t>(atom)]; }
  // The atom's Cartesian coordinates as listed: the table's, bit for bit.
  Point listed(int32_t atom) const { return listed_[static_cast<size_t>(atom)]; }

 private:
  std::vector<int32_t> start_{0};  // by atom 0..n: where its bonds begin
  std::vector<SymmetryBond> bonds_;
  std::vector<gemmi::Op> transforms_;
  bool periodic_ = false;
  CellMatrix amat_{};
  std::vector<Point> fractional_, listed_;

  friend class BondCollector;
};

// An image of an atom closer than this to the atom is the atom itself.
inline constexpr float kSameSite = 0.5f;
