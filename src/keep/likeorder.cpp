// The order of the atoms after a reference file: the matched atoms by their reference atoms'
// places, each followed by its hydrogens, then every other atom in the file's own order.
#include "keep/likeorder.hpp"

#include <algorithm>

#include <gemmi/unitcell.hpp>

#include "keep/likematching.hpp"
#include "keep/ordermodel.hpp"
#include "order/hydrogenparents.hpp"

namespace {

int32_t fileatomof(const OrderModel& model, int32_t a) { return model.atoms[static_cast<size_t>(a)].fileatom; }

// By atom other than hydrogen: its hydrogens, in the order `atoms` gives them.
std::vector<std::vector<int32_t>> hydrogensof(size_t count, const std::vector<int32_t>& atoms, const std::vector<int32_t>& parent) {
  std::vector<std::vector<int32_t>> hydrogens(count);
  for (const int32_t a : atoms) {
    if (parent[static_cast<size_t>(a)] >= 0) hydrogens[static_cast<size_t>(parent[static_cast<size_t>(a)])].push_back(a);
  }
  return hydrogens;
}

// Builds the whole order: the matched atoms by their reference atom's place, each with its
// hydrogens, then every other atom in the walk's order.
class Ranking {
 public:
  Ranking(const KeepFile& file, const OrderModel& model, const Walk& walk, const OrderModel& refmodel,
          const MoleculeMatching& matching)
      : file_(file), model_(model), walk_(walk), refmodel_(refmodel), matching_(matching), pairof_(model.atoms.size(), -1),
        placed_(model.atoms.size(), 0), refhydrogen_(model.atoms.size(), -1) {
    for (size_t p = 0; p < matching.pairs.size(); ++p) {
      for (const int32_t a : matching.pairs[p].atoms) pairof_[static_cast<size_t>(a)] = static_cast<int32_t>(p);
    }
    hydrogens_ = hydrogensof(model.atoms.size(), walk.order, walk.parent);
    std::vector<int32_t> refwritten;
    for (const int32_t m : refmodel.indexof) {
      if (m >= 0) refwritten.push_back(m);
    }
    refhydrogens_ = hydrogensof(refmodel.atoms.size(), refwritten, hydrogenparents(refmodel));
    refwritten_ = std::move(refwritten);
  }

  std::vector<int32_t> rank() {
    for (const int32_t r : refwritten_) {
      const int32_t a = matching_.inputof[static_cast<size_t>(r)];
      if (a < 0) continue;
      place(a);
      placehydrogens(a, r);
    }
    for (const int32_t a : walk_.order) {
      if (placed_[static_cast<size_t>(a)] == 0) place(a);
    }
    std::vector<int32_t> rank(file_.atoms.size(), 0);
    for (size_t i = 0; i < order_.size(); ++i) rank[static_cast<size_t>(fileatomof(model_, order_[i]))] = static_cast<int32_t>(i + 1);
    return rank;
  }

 private:
  void place(int32_t a) {
    placed_[static_cast<size_t>(a)] = 1;
    order_.push_back(a);
  }

  // In the order of the reference atom's hydrogens, each taken by the nearest after
  // superposition, when both have as many; else in the walk's order.
  void placehydrogens(int32_t a, int32_t r) {
    const std::vector<int32_t>& own = hydrogens_[static_cast<size_t>(a)];
    const std::vector<int32_t>& theirs = refhydrogens_[static_cast<size_t>(r)];
    if (own.size() != theirs.size()) {
      for (const int32_t h : own) place(h);
      return;
    }
    const MatchedPair& pair = matching_.pairs[static_cast<size_t>(pairof_[static_cast<size_t>(a)])];
    for (const int32_t t : theirs) {
      const auto target = refmodel_.atoms[static_cast<size_t>(t)].position;
      int32_t best = -1;
      double nearest = 0.0;
      for (const int32_t h : own) {
        if (placed_[static_cast<size_t>(h)] != 0) continue;
        const auto& p = model_.atoms[static_cast<size_t>(h)].position;
        const gemmi::Position moved(pair.onto.apply(gemmi::Position(pair.sign * p[0], pair.sign * p[1], pair.sign * p[2])));
        const double d = moved.dist_sq(gemmi::Position(target[0], target[1], target[2]));
        if (best < 0 || d < nearest) best = h, nearest = d;
      }
      if (best < 0) continue;
      place(best);
      refhydrogen_[static_cast<size_t>(best)] = t;
    }
  }

  const KeepFile& file_;
  const OrderModel& model_;
  const Walk& walk_;
  const OrderModel& refmodel_;
  const MoleculeMatching& matching_;
  std::vector<int32_t> pairof_;  // by atom: the pair of molecules it is matched in, -1 for none
  std::vector<uint8_t> placed_;
  std::vector<int32_t> order_;
  std::vector<std::vector<int32_t>> hydrogens_, refhydrogens_;
  std::vector<int32_t> refwritten_;  // the reference's model atoms in its written order

 public:
  // By model atom: the reference hydrogen a hydrogen was paired with, -1 for none.
  std::vector<int32_t> refhydrogen_;
};

// The file's molecules with what each matched, in the order of their first atom's place.
std::vector<LikeFragment> described(const OrderModel& model, const OrderModel& refmodel, const MoleculeMatching& matching,
                                    const std::vector<int32_t>& rank) {
  const std::vector<HeavyFragment>& fragments = matching.fragments;
  std::vector<int32_t> fragmentof(model.atoms.size(), -1);
  for (size_t f = 0; f < fragments.size(); ++f) {
    for (const int32_t a : fragments[f].atoms) fragmentof[static_cast<size_t>(a)] = static_cast<int32_t>(f);
  }
  const std::vector<HeavyFragment>& reffragments = matching.reffragments;
  std::vector<int32_t> reffragmentof(refmodel.atoms.size(), -1);
  for (size_t f = 0; f < reffragments.size(); ++f) {
    for (const int32_t a : reffragments[f].atoms) reffragmentof[static_cast<size_t>(a)] = static_cast<int32_t>(f);
  }
  std::vector<LikeFragment> like(fragments.size());
  for (const MatchedPair& pair : matching.pairs) {
    LikeFragment& fragment = like[static_cast<size_t>(fragmentof[static_cast<size_t>(pair.atoms.front())])];
    if (fragment.ref >= 0) continue;
    const int32_t r = reffragmentof[static_cast<size_t>(pair.firstref)];
    fragment.ref = r;
    fragment.refatom = fileatomof(refmodel, reffragments[static_cast<size_t>(r)].atoms.front());
    fragment.rmsd = static_cast<float>(pair.match.rmsd);
    fragment.inverted = pair.match.inverted;
  }
  for (size_t f = 0; f < fragments.size(); ++f) {
    for (const int32_t a : fragments[f].atoms) {
      like[f].atoms.push_back(fileatomof(model, a));
      if (matching.refof[static_cast<size_t>(a)] < 0) like[f].unmatched.push_back(fileatomof(model, a));
    }
  }
  std::stable_sort(like.begin(), like.end(), [&](const LikeFragment& x, const LikeFragment& y) {
    const auto first = [&](const LikeFragment& f) {
      int32_t lowest = 0;
      for (const int32_t a : f.atoms) lowest = lowest == 0 ? rank[static_cast<size_t>(a)] : std::min(lowest, rank[static_cast<size_t>(a)]);
      return lowest;
    };
    return first(x) < first(y);
  });
  return like;
}

}  // namespace

LikeOrder likeorder(const KeepFile& file, const OrderModel& model, const DisorderSites& sites, const Walk& walk,
                    const KeepFile& ref, bool symmetry) {
  const OrderModel refmodel = ordermodel(ref, symmetry, false);
  const DisorderSites refsites = disordersites(refmodel);
  const MoleculeMatching matching = matchmolecules(file, model, sites, ref, refmodel, refsites);
  LikeOrder like;
  Ranking ranking(file, model, walk, refmodel, matching);
  like.rank = ranking.rank();
  like.refatom.assign(file.atoms.size(), -1);
  for (size_t a = 0; a < model.atoms.size(); ++a) {
    const int32_t paired = matching.refof[a];
    const int32_t r = paired >= 0 ? paired : ranking.refhydrogen_[a];
    if (r >= 0) like.refatom[static_cast<size_t>(model.atoms[a].fileatom)] = refmodel.atoms[static_cast<size_t>(r)].fileatom;
  }
  like.fragments = described(model, refmodel, matching, like.rank);
  return like;
}
