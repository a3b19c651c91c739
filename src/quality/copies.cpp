// Copies are found by their atoms' graph colours, which alike molecules share; their written
// sequences are then compared position by position.
#include "quality/copies.hpp"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "order/graphcolours.hpp"
#include "order/poorstart.hpp"
#include "sort/branches.hpp"

namespace {

// A fragment's atoms other than hydrogen as written: each one's element and part, and its
// bonds as pairs of places.
struct Sequence {
  std::vector<std::pair<int32_t, int32_t>> atoms;
  // The lower place comes first in each pair, and the pairs are sorted, so that equal sequences
  // compare equal.
  std::vector<std::pair<int32_t, int32_t>> bonds;
  bool operator==(const Sequence&) const = default;
};

// Replaces atom indices by places in the written order, which makes fragments comparable: atoms
// 10, 11, 12 bonded in a chain and atoms 20, 21, 22 bonded likewise both give the bonds (0,1) and
// (1,2).
Sequence sequenceof(const OrderModel& model, const std::vector<int32_t>& heavy) {
  Sequence sequence;
  std::map<int32_t, int32_t> place;
  for (const int32_t a : heavy) {
    place[a] = static_cast<int32_t>(sequence.atoms.size());
    sequence.atoms.emplace_back(model.atoms[static_cast<size_t>(a)].element, model.atoms[static_cast<size_t>(a)].part);
  }
  for (const int32_t a : heavy) {
    for (const int32_t b : model.bonds.partners(a)) {
      const auto found = place.find(b);
      // Partners outside `heavy`, such as hydrogens, have no place and are skipped; a bond met
      // from both ends is kept only from its lower place.
      if (found != place.end() && place[a] < found->second) sequence.bonds.emplace_back(place[a], found->second);
    }
  }
  std::sort(sequence.bonds.begin(), sequence.bonds.end());
  return sequence;
}

}  // namespace

CopyFigures copyfigures(const OrderModel& model, const std::vector<std::vector<int32_t>>& fragments,
                        const std::vector<uint8_t>& held) {
  const std::vector<uint64_t> colours = graphcolours(model);
  std::vector<uint8_t> heavyatom(model.atoms.size());
  for (size_t a = 0; a < heavyatom.size(); ++a) heavyatom[a] = model.atoms[a].hydrogen ? 0 : 1;
  const std::vector<int32_t> branches = branchsizes(model.bonds, heavyatom);
  CopyFigures figures;
  struct First {
    Sequence sequence;
    bool held = false;
  };
  std::map<std::vector<uint64_t>, First> firstcopy;  // by the colours of its atoms
  for (const std::vector<int32_t>& atoms : fragments) {
    std::vector<int32_t> heavy;
    for (const int32_t a : atoms) {
      if (heavyatom[static_cast<size_t>(a)] != 0) heavy.push_back(a);
    }
    // Counted before the size check below, so a fragment with a single heavy atom can count here
    // too, though it is never compared as a copy.
    if (!heavy.empty() && poorstartanchor(model, branches, heavy.front()) >= 0) ++figures.endstarts;
    if (heavy.size() < 2) continue;
    std::vector<uint64_t> kind;
    for (const int32_t a : heavy) kind.push_back(colours[static_cast<size_t>(a)]);
    // Sorting takes the written order out of the key, so copies written in different orders still
    // meet in the map.
    std::sort(kind.begin(), kind.end());
    const bool isheld = std::any_of(heavy.begin(), heavy.end(), [&](int32_t a) { return held[static_cast<size_t>(a)] != 0; });
    Sequence sequence = sequenceof(model, heavy);
    // The first fragment of a kind stays the reference for all later ones. The sequence is copied
    // into the map, not moved, because it is compared below.
    const auto [first, added] = firstcopy.try_emplace(std::move(kind), First{sequence, isheld});
    if (added) continue;
    ++figures.copies;
    if (first->second.sequence == sequence) continue;
    // One held atom in either fragment puts the difference under copiesheld. Every later copy is
    // measured against the first alone: if the second and third agree with each other but not with
    // the first, both count as differing.
    ++(isheld || first->second.held ? figures.copiesheld : figures.copiesastray);
  }
  return figures;
}
