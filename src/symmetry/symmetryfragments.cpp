// One breadth-first walk per fragment gives its atoms and their placements. Every bond that
// does not lead to an atom's own placement names a transform g = P_from * T * P_to^-1 that maps
// the placed fragment onto a bonded copy of itself; the fragment is finite exactly when these
// generate a finite group, which then holds at most one translation per rotation (no two
// elements with the same rotation). The closure stops at the first pure lattice translation.
#include "symmetry/symmetryfragments.hpp"

#include <algorithm>

#include "symmetry/placement.hpp"

namespace {

// No crystallographic point group has more; a closure that grows beyond is not finite.
constexpr size_t kMostRotations = 48;
// How far ahead in the queue the walk asks for an atom's bonds.
constexpr size_t kAhead = 4;

bool finitegroup(const std::vector<Placement>& generators) {
  std::vector<Placement> elements{Placement{}};
  for (size_t e = 0; e < elements.size(); ++e) {
    for (const Placement& g : generators) {
      const Placement product = compose(g, elements[e]);
      const auto same = std::find_if(elements.begin(), elements.end(),
                                     [&](const Placement& p) { return p.rot == product.rot; });
      if (same == elements.end()) {
        if (elements.size() == kMostRotations) return false;
        elements.push_back(product);
      } else if (same->tran != product.tran) {
        return false;
      }
    }
  }
  return true;
}

class FragmentWalk {
 public:
  explicit FragmentWalk(const SymmetryBonds& bonds)
      : bonds_(bonds), placement_(static_cast<size_t>(bonds.count())), plain_(static_cast<size_t>(bonds.count()), 0) {
    out_.fragmentof.assign(static_cast<size_t>(bonds.count()), -1);
    for (const gemmi::Op& op : bonds.transforms()) transforms_.push_back(Placement::of(op));
  }

  SymmetryFragments run() {
    for (int32_t atom = 0; atom < bonds_.count(); ++atom) {
      if (out_.fragmentof[static_cast<size_t>(atom)] < 0) walkfrom(atom);
    }
    gathermembers();
    out_.placement = std::move(placement_);
    return std::move(out_);
  }

 private:
  void walkfrom(int32_t first) {
    const auto fragment = static_cast<int32_t>(out_.polymer.size());
    std::vector<Placement> generators;
    bool infinite = false;
    out_.fragmentof[static_cast<size_t>(first)] = fragment;
    placement_[static_cast<size_t>(first)] = Placement{};
    plain_[static_cast<size_t>(first)] = 1;
    // Breadth first: the atoms reached, in turn; each enters once.
    queue_.assign(1, first);
    for (size_t head = 0; head < queue_.size(); ++head) {
      // The atoms queued are anywhere in the list: the bonds of one a few places on are asked
      // for while these are read.
      if (head + kAhead < queue_.size()) __builtin_prefetch(bonds_.partners(queue_[head + kAhead]).data());
      const int32_t from = queue_[head];
      const Placement& here = placement_[static_cast<size_t>(from)];
      for (const SymmetryBond& bond : bonds_.partners(from)) {
        const auto to = static_cast<size_t>(bond.partner);
        if (bond.transform == 0 && plain_[static_cast<size_t>(from)] != 0 && out_.fragmentof[to] >= 0 && plain_[to] != 0) {
          continue;  // both as listed and bonded as listed: nothing to learn
        }
        if (infinite && out_.fragmentof[to] >= 0) continue;  // settled: only new atoms matter
        const Placement& transform = transforms_[static_cast<size_t>(bond.transform)];
        const Placement reached = bond.transform == 0 ? here : plain_[static_cast<size_t>(from)] != 0 ? transform : compose(here, transform);
        if (out_.fragmentof[to] < 0) {
          out_.fragmentof[to] = fragment;
          placement_[to] = reached;
          plain_[to] = reached.identity() ? 1 : 0;
          queue_.push_back(bond.partner);
        } else if (!infinite && !(reached == placement_[to])) {
          const Placement g = compose(reached, inverse(placement_[to]));
          if (std::find(generators.begin(), generators.end(), g) != generators.end()) continue;
          // Two with one rotation differ by a translation, as does a translation itself; more
          // generators than a finite group has elements settle it too.
          const bool translates = g.puretranslation() || std::any_of(generators.begin(), generators.end(),
                                                                     [&](const Placement& h) { return h.rot == g.rot; });
          generators.push_back(g);
          infinite = translates || generators.size() > kMostRotations;
        }
      }
    }
    out_.polymer.push_back(infinite || !finitegroup(generators) ? 1 : 0);
  }

  // Each fragment's atoms, ascending: counted into place by fragment, atom by atom.
  void gathermembers() {
    out_.start.assign(out_.polymer.size() + 1, 0);
    for (const int32_t f : out_.fragmentof) ++out_.start[static_cast<size_t>(f) + 1];
    for (size_t f = 1; f < out_.start.size(); ++f) out_.start[f] += out_.start[f - 1];
    out_.atoms.resize(out_.fragmentof.size());
    std::vector<int32_t> next(out_.start.begin(), out_.start.end() - 1);
    for (size_t a = 0; a < out_.fragmentof.size(); ++a) {
      out_.atoms[static_cast<size_t>(next[static_cast<size_t>(out_.fragmentof[a])]++)] = static_cast<int32_t>(a);
    }
  }

  const SymmetryBonds& bonds_;
  std::vector<Placement> placement_;
  std::vector<uint8_t> plain_;  // by atom: placed as listed
  std::vector<int32_t> queue_;  // scratch of walkfrom()
  std::vector<Placement> transforms_;  // the bonds' transforms, by index
  SymmetryFragments out_;
};

}  // namespace

SymmetryFragments findfragments(const SymmetryBonds& bonds) { return FragmentWalk(bonds).run(); }
