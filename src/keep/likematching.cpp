// Two passes: whole molecules first, then, for the molecules left, the molecules without the
// blocks behind the lowest positive part of each disorder site. Molecules of one key are paired
// where they stand in one place first, then in the order the two files write them, each with
// the first of the reference's that matches.
#include "keep/likematching.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "match/superposition.hpp"
#include "model/cellgeometry.hpp"

namespace {

// Centres of two molecules closer than this stand in one place: two molecules' centres never
// do, while a molecule measured again, or listed otherwise, stays well within it.
constexpr float kSamePlace = 1.0f;
// Atoms of two molecules in one place stand where each other's do when each is this near one
// atom of its element (Å, about their centres) and no other is within kOtherAtom.
constexpr float kSameAtom = 0.25f;
constexpr float kOtherAtom = 0.5f;
// Places about a centre farther out than this are not looked up (nor their cells counted).
constexpr float kFarthestPlace = 1.0e5f;
// Beyond this many pairs of copies of one molecule the places are not compared: the copies
// are paired in the files' order alone.
constexpr size_t kMostPlacePairs = size_t{1} << 22;

// By model atom: in a block of a positive part other than the lowest of its site.
std::vector<uint8_t> minorblocks(const OrderModel& model, const DisorderSites& sites) {
  std::vector<uint8_t> minor(model.atoms.size(), 0);
  const auto partof = [&](const std::vector<int32_t>& block) { return model.atoms[static_cast<size_t>(block.front())].part; };
  for (const auto& site : sites.sites) {
    int32_t lowest = 0;
    for (const auto& block : site) {
      if (partof(block) > 0 && (lowest == 0 || partof(block) < lowest)) lowest = partof(block);
    }
    for (const auto& block : site) {
      if (partof(block) <= 0 || partof(block) == lowest) continue;
      for (const int32_t a : block) minor[static_cast<size_t>(a)] = 1;
    }
  }
  return minor;
}

int32_t fileatomof(const OrderModel& model, int32_t a) { return model.atoms[static_cast<size_t>(a)].fileatom; }

// Each fragment's atoms in input order, the fragments by their first atom.
std::vector<HeavyFragment> infileorder(std::vector<HeavyFragment> fragments, const OrderModel& model) {
  const auto earlier = [&](int32_t a, int32_t b) { return fileatomof(model, a) < fileatomof(model, b); };
  for (HeavyFragment& fragment : fragments) std::sort(fragment.atoms.begin(), fragment.atoms.end(), earlier);
  std::sort(fragments.begin(), fragments.end(), [&](const auto& x, const auto& y) { return earlier(x.atoms.front(), y.atoms.front()); });
  return fragments;
}

std::array<double, 3> placed(const std::array<float, 3>& p, float sign) {
  return {sign * static_cast<double>(p[0]), sign * static_cast<double>(p[1]), sign * static_cast<double>(p[2])};
}

CellMatrix inverted(const CellMatrix& m) {
  const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                    m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  CellMatrix inverse{};
  if (det == 0.0f || !std::isfinite(det)) return inverse;
  for (size_t i = 0; i < 3; ++i) {
    for (size_t j = 0; j < 3; ++j) {
      const size_t i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
      inverse[i][j] = (m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1]) / det;
    }
  }
  return inverse;
}

// Places about a molecule's centre in cubes kOtherAtom wide, to find the atoms near a place
// without looking at every atom.
class Places {
 public:
  // Nothing when a place is not a finite number within kFarthestPlace.
  static std::optional<Places> of(const std::vector<std::array<float, 3>>& places) {
    Places made;
    made.places_ = &places;
    for (size_t i = 0; i < places.size(); ++i) {
      const auto cell = cellof(places[i]);
      if (!cell) return std::nullopt;
      made.cells_[keyof(*cell)].push_back(static_cast<int32_t>(i));
    }
    return made;
  }

  // The one place that `wanted` accepts within kSameAtom of `place`, when no other it accepts
  // lies within kOtherAtom; -1 else.
  template <class Wanted>
  int32_t onlynear(const std::array<float, 3>& place, Wanted wanted) const {
    const auto cell = cellof(place);
    if (!cell) return -1;
    int32_t found = -1;
    for (int64_t dx = -1; dx <= 1; ++dx) {
      for (int64_t dy = -1; dy <= 1; ++dy) {
        for (int64_t dz = -1; dz <= 1; ++dz) {
          const auto at = cells_.find(keyof({(*cell)[0] + dx, (*cell)[1] + dy, (*cell)[2] + dz}));
          if (at == cells_.end()) continue;
          for (const int32_t j : at->second) {
            const auto& other = (*places_)[static_cast<size_t>(j)];
            float d = 0.0f;
            for (size_t k = 0; k < 3; ++k) d += (place[k] - other[k]) * (place[k] - other[k]);
            if (d >= kOtherAtom * kOtherAtom || !wanted(j)) continue;
            if (found >= 0 || d >= kSameAtom * kSameAtom) return -1;
            found = j;
          }
        }
      }
    }
    return found;
  }

 private:
  using Cell = std::array<int64_t, 3>;

  static std::optional<Cell> cellof(const std::array<float, 3>& place) {
    Cell cell{};
    for (size_t k = 0; k < 3; ++k) {
      if (!(std::fabs(place[k]) <= kFarthestPlace)) return std::nullopt;
      cell[k] = static_cast<int64_t>(std::floor(place[k] / kOtherAtom));
    }
    return cell;
  }

  static uint64_t keyof(const Cell& cell) {
    constexpr int64_t kOffset = int64_t{1} << 20;  // beyond kFarthestPlace / kOtherAtom cubes
    return static_cast<uint64_t>(cell[0] + kOffset) << 42 | static_cast<uint64_t>(cell[1] + kOffset) << 21 |
           static_cast<uint64_t>(cell[2] + kOffset);
  }

  const std::vector<std::array<float, 3>>* places_ = nullptr;
  std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
};

// One side of the matching: a model, a scratch numbering of one fragment's atoms, and the
// atoms already matched.
class Side {
 public:
  Side(const KeepFile& file, const OrderModel& model, const DisorderSites& sites)
      : model_(model), minor_(minorblocks(model, sites)), local_(model.atoms.size(), -1), other_(model.atoms.size(), -1) {
    const CellGeometry geometry = cellgeometry(file.cell);
    if (cellread(file.cell)) tocartesian_ = geometry.amat;
    tofractional_ = inverted(tocartesian_);
  }

  // The fractional coordinates of the centre of `atoms`.
  std::array<float, 3> centre(const std::vector<int32_t>& atoms) const {
    std::array<float, 3> sum{};
    for (const int32_t a : atoms) {
      for (size_t k = 0; k < 3; ++k) sum[k] += model_.atoms[static_cast<size_t>(a)].position[k];
    }
    const auto count = static_cast<float>(atoms.size());
    return transformpoint(tofractional_, sum[0] / count, sum[1] / count, sum[2] / count);
  }

  // The Cartesian places of `atoms` about their centre.
  std::vector<std::array<float, 3>> aboutcentre(const std::vector<int32_t>& atoms) const {
    std::array<float, 3> sum{};
    for (const int32_t a : atoms) {
      for (size_t k = 0; k < 3; ++k) sum[k] += model_.atoms[static_cast<size_t>(a)].position[k];
    }
    std::vector<std::array<float, 3>> places;
    places.reserve(atoms.size());
    for (const int32_t a : atoms) {
      const auto& p = model_.atoms[static_cast<size_t>(a)].position;
      places.push_back({p[0] - sum[0] / static_cast<float>(atoms.size()), p[1] - sum[1] / static_cast<float>(atoms.size()),
                        p[2] - sum[2] / static_cast<float>(atoms.size())});
    }
    return places;
  }

  // How far apart two fractional points are in Cartesian Å, a lattice translation aside.
  float apart(const std::array<float, 3>& u, const std::array<float, 3>& v) const {
    std::array<float, 3> d{};
    for (size_t k = 0; k < 3; ++k) d[k] = u[k] - v[k] - std::nearbyint(u[k] - v[k]);
    const std::array<float, 3> c = transformpoint(tocartesian_, d[0], d[1], d[2]);
    return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  }

  const OrderModel& model() const { return model_; }
  int32_t other(int32_t a) const { return other_[static_cast<size_t>(a)]; }
  std::vector<int32_t>& others() { return other_; }
  void pair(int32_t a, int32_t b) { other_[static_cast<size_t>(a)] = b; }
  bool matched() const {
    for (size_t a = 0; a < model_.atoms.size(); ++a) {
      if (!model_.atoms[a].hydrogen && other_[a] < 0) return false;
    }
    return true;
  }
  // The atoms a second pass leaves out: those matched and the minor blocks.
  std::vector<uint8_t> leftafterwards() const {
    std::vector<uint8_t> left(minor_);
    for (size_t a = 0; a < left.size(); ++a) left[a] = static_cast<uint8_t>(left[a] != 0 || other_[a] >= 0);
    return left;
  }

  // Numbers `atoms` 0, 1, ... for numberof, until unnumber.
  void number(const std::vector<int32_t>& atoms) {
    for (size_t i = 0; i < atoms.size(); ++i) local_[static_cast<size_t>(atoms[i])] = static_cast<int32_t>(i);
  }
  void unnumber(const std::vector<int32_t>& atoms) {
    for (const int32_t a : atoms) local_[static_cast<size_t>(a)] = -1;
  }
  int32_t numberof(int32_t a) const { return local_[static_cast<size_t>(a)]; }

  MatchFragment matchable(const std::vector<int32_t>& atoms) {
    number(atoms);
    MatchFragment fragment;
    fragment.atoms.reserve(atoms.size());
    for (const int32_t a : atoms) {
      const OrderAtom& atom = model_.atoms[static_cast<size_t>(a)];
      fragment.atoms.push_back({atom.element, atom.position});
      for (const int32_t b : model_.bonds.partners(a)) {
        if (local_[static_cast<size_t>(b)] >= 0) fragment.bonds.partner.push_back(local_[static_cast<size_t>(b)]);
      }
      std::sort(fragment.bonds.partner.begin() + static_cast<std::ptrdiff_t>(fragment.bonds.start.back()), fragment.bonds.partner.end());
      fragment.bonds.start.push_back(fragment.bonds.partner.size());
    }
    unnumber(atoms);
    return fragment;
  }

 private:
  const OrderModel& model_;
  std::vector<uint8_t> minor_;
  std::vector<int32_t> local_;  // by atom: its index in the fragment being made, -1 outside it
  std::vector<int32_t> other_;  // by atom: the atom of the other side it matched, -1 for none
  CellMatrix tocartesian_{{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
  CellMatrix tofractional_{};
};

gemmi::Transform superposition(const OrderModel& input, const OrderModel& ref, const std::vector<int32_t>& atoms,
                               const std::vector<int32_t>& refatoms, float sign) {
  std::vector<gemmi::Position> moved, fixed;
  for (size_t i = 0; i < atoms.size(); ++i) {
    const auto p = placed(input.atoms[static_cast<size_t>(atoms[i])].position, sign);
    const auto q = placed(ref.atoms[static_cast<size_t>(refatoms[i])].position, 1.0f);
    moved.emplace_back(p[0], p[1], p[2]);
    fixed.emplace_back(q[0], q[1], q[2]);
  }
  return superpose(moved, fixed).transform;
}

class Matching {
 public:
  Matching(const KeepFile& file, const OrderModel& model, const DisorderSites& sites, const KeepFile& ref,
           const OrderModel& refmodel, const DisorderSites& refsites)
      : input_(file, model, sites), ref_(ref, refmodel, refsites) {}

  void run() {
    fragments_ = infileorder(heavyfragments(input_.model()), input_.model());
    reffragments_ = infileorder(heavyfragments(ref_.model()), ref_.model());
    pass(fragments_, reffragments_);
    if (input_.matched()) return;
    const std::vector<uint8_t> inputleft = input_.leftafterwards(), refleft = ref_.leftafterwards();
    pass(infileorder(heavyfragments(input_.model(), inputleft), input_.model()),
         infileorder(heavyfragments(ref_.model(), refleft), ref_.model()));
  }

  // The molecules of the first pass, whole, of either file.
  std::vector<HeavyFragment>& fragments() { return fragments_; }
  std::vector<HeavyFragment>& reffragments() { return reffragments_; }

  Side& input() { return input_; }
  Side& ref() { return ref_; }
  std::vector<MatchedPair>& pairs() { return pairs_; }

 private:
  // Molecules of one key are copies of one molecule: paired where they stand in one place
  // first, then in the order the files write them.
  void pass(const std::vector<HeavyFragment>& fragments, const std::vector<HeavyFragment>& reffragments) {
    std::map<std::pair<size_t, uint64_t>, Copies> bykey;
    for (size_t f = 0; f < fragments.size(); ++f) bykey[{fragments[f].atoms.size(), fragments[f].key}].mine.push_back(f);
    for (size_t r = 0; r < reffragments.size(); ++r) {
      const auto found = bykey.find({reffragments[r].atoms.size(), reffragments[r].key});
      if (found != bykey.end()) found->second.theirs.push_back(r);
    }
    for (auto& [key, copies] : bykey) {
      if (copies.theirs.empty()) continue;
      copies.done.assign(copies.mine.size(), 0);
      copies.taken.assign(copies.theirs.size(), 0);
      pairbyplace(copies, fragments, reffragments);
      pairinorder(copies, fragments, reffragments);
    }
  }

  struct Copies {
    std::vector<size_t> mine, theirs;  // the molecules of one key, in the files' orders
    std::vector<uint8_t> done, taken;  // matched, of each
  };

  // Pairs whose centres lie within kSamePlace of each other, nearest first: the same molecule
  // of a file listed otherwise, or measured again in the same cell.
  void pairbyplace(Copies& copies, const std::vector<HeavyFragment>& fragments, const std::vector<HeavyFragment>& reffragments) {
    if (copies.mine.size() * copies.theirs.size() > kMostPlacePairs) return;
    std::vector<std::array<float, 3>> theircentres;
    for (const size_t r : copies.theirs) theircentres.push_back(ref_.centre(reffragments[r].atoms));
    std::vector<std::tuple<float, size_t, size_t>> near;  // distance, mine, theirs
    for (size_t i = 0; i < copies.mine.size(); ++i) {
      const std::array<float, 3> centre = input_.centre(fragments[copies.mine[i]].atoms);
      for (size_t j = 0; j < copies.theirs.size(); ++j) {
        const float d = input_.apart(centre, theircentres[j]);
        if (d < kSamePlace) near.emplace_back(d, i, j);
      }
    }
    std::sort(near.begin(), near.end());
    for (const auto& [d, i, j] : near) {
      if (copies.done[i] != 0 || copies.taken[j] != 0) continue;
      const HeavyFragment& mine = fragments[copies.mine[i]];
      const HeavyFragment& theirs = reffragments[copies.theirs[j]];
      auto match = inplace(mine.atoms, theirs.atoms);
      if (match) {
        keep(mine.atoms, theirs.atoms, std::move(*match));
      } else if (!fit(mine, theirs)) {
        continue;
      }
      copies.done[i] = copies.taken[j] = 1;
    }
  }

  void pairinorder(Copies& copies, const std::vector<HeavyFragment>& fragments, const std::vector<HeavyFragment>& reffragments) {
    size_t first = 0;  // the reference's first copy not yet taken
    for (size_t i = 0; i < copies.mine.size(); ++i) {
      if (copies.done[i] != 0) continue;
      while (first < copies.theirs.size() && copies.taken[first] != 0) ++first;
      for (size_t j = first; j < copies.theirs.size(); ++j) {
        if (copies.taken[j] != 0 || !fit(fragments[copies.mine[i]], reffragments[copies.theirs[j]])) continue;
        copies.done[i] = copies.taken[j] = 1;
        break;
      }
    }
  }

  // Two molecules in one place whose atoms stand where the other's do, each within
  // kSameAtom of one atom of its element and no other within kOtherAtom, bonded alike: the
  // matching is read off the places. So a file listed otherwise keeps its names where the
  // molecule's symmetry would let several matchings fit alike. Nothing when they do not.
  std::optional<FragmentMatch> inplace(const std::vector<int32_t>& atoms, const std::vector<int32_t>& refatoms) {
    if (atoms.size() != refatoms.size()) return std::nullopt;
    const std::vector<std::array<float, 3>> mine = input_.aboutcentre(atoms), theirs = ref_.aboutcentre(refatoms);
    const auto places = Places::of(theirs);
    if (!places) return std::nullopt;
    FragmentMatch match;
    match.refof.assign(atoms.size(), -1);
    std::vector<uint8_t> taken(refatoms.size(), 0);
    for (size_t i = 0; i < atoms.size(); ++i) {
      const int32_t element = input_.model().atoms[static_cast<size_t>(atoms[i])].element;
      const int32_t j = places->onlynear(mine[i], [&](int32_t r) {
        return ref_.model().atoms[static_cast<size_t>(refatoms[static_cast<size_t>(r)])].element == element;
      });
      if (j < 0 || taken[static_cast<size_t>(j)] != 0) return std::nullopt;
      taken[static_cast<size_t>(j)] = 1;
      match.refof[i] = j;
    }
    if (!bondedalike(atoms, refatoms, match.refof)) return std::nullopt;
    std::vector<gemmi::Position> moved, fixed;
    for (size_t i = 0; i < atoms.size(); ++i) {
      const auto& p = mine[i];
      const auto& q = theirs[static_cast<size_t>(match.refof[i])];
      moved.emplace_back(p[0], p[1], p[2]);
      fixed.emplace_back(q[0], q[1], q[2]);
    }
    match.rmsd = superpose(moved, fixed).rmsd;
    return match;
  }

  // Every bond among `atoms` is one among the reference atoms they match, and there are as many.
  bool bondedalike(const std::vector<int32_t>& atoms, const std::vector<int32_t>& refatoms, const std::vector<int32_t>& refof) {
    input_.number(atoms);
    ref_.number(refatoms);
    size_t bonds = 0, refbonds = 0;
    bool alike = true;
    for (size_t i = 0; i < atoms.size() && alike; ++i) {
      for (const int32_t b : input_.model().bonds.partners(atoms[i])) {
        const int32_t j = input_.numberof(b);
        if (j < 0) continue;
        ++bonds;
        alike = alike && ref_.model().bonds.bonded(refatoms[static_cast<size_t>(refof[i])],
                                                   refatoms[static_cast<size_t>(refof[static_cast<size_t>(j)])]);
      }
    }
    for (const int32_t r : refatoms) {
      for (const int32_t b : ref_.model().bonds.partners(r)) refbonds += ref_.numberof(b) >= 0 ? 1 : 0;
    }
    input_.unnumber(atoms);
    ref_.unnumber(refatoms);
    return alike && bonds == refbonds;
  }

  bool fit(const HeavyFragment& fragment, const HeavyFragment& reffragment) {
    auto match = matchfragment(input_.matchable(fragment.atoms), ref_.matchable(reffragment.atoms));
    if (!match) return false;
    keep(fragment.atoms, reffragment.atoms, std::move(*match));
    return true;
  }

  void keep(const std::vector<int32_t>& atoms, const std::vector<int32_t>& refatoms, FragmentMatch match) {
    std::vector<int32_t> matched(atoms.size());
    for (size_t i = 0; i < atoms.size(); ++i) {
      matched[i] = refatoms[static_cast<size_t>(match.refof[i])];
      input_.pair(atoms[i], matched[i]);
      ref_.pair(matched[i], atoms[i]);
    }
    const float sign = match.inverted ? -1.0f : 1.0f;
    const gemmi::Transform onto = superposition(input_.model(), ref_.model(), atoms, matched, sign);
    pairs_.push_back({atoms, refatoms.front(), std::move(match), onto, sign});
  }

  Side input_, ref_;
  std::vector<MatchedPair> pairs_;
  std::vector<HeavyFragment> fragments_, reffragments_;
};

}  // namespace

MoleculeMatching matchmolecules(const KeepFile& file, const OrderModel& model, const DisorderSites& sites,
                                const KeepFile& ref, const OrderModel& refmodel, const DisorderSites& refsites) {
  Matching matching(file, model, sites, ref, refmodel, refsites);
  matching.run();
  MoleculeMatching result;
  result.refof = std::move(matching.input().others());
  result.inputof = std::move(matching.ref().others());
  result.pairs = std::move(matching.pairs());
  result.fragments = std::move(matching.fragments());
  result.reffragments = std::move(matching.reffragments());
  return result;
}
