// A depth-first walk over the atoms other than hydrogen. At each atom the next one is, in
// this order of preference: the one that goes on round the ring the walk is on (the ring of
// the last three steps, else of the last two), one that starts a new small ring, the smallest
// branch, the one with the fewest bonds (so that a ring is entered away from its substituents
// and left through them), the heaviest element, the lowest in the model's own order. Every
// choice reads the model only, so a structure listed in any order walks the same way.
#include "keep/walk.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <tuple>

#include "keep/hydrogenparents.hpp"
#include "model/joinedsets.hpp"
#include "sort/branches.hpp"
#include "sort/rings.hpp"

namespace {

constexpr int32_t kLargestRing = SmallRings::kLargest;
constexpr int32_t kNone = kNoBranch;  // sorts behind every real ring size or branch

class Walker {
 public:
  Walker(const OrderModel& model, const DisorderSites& sites, const std::vector<std::vector<int32_t>>& groups)
      : model_(model), sites_(sites), groups_(groups), count_(model.atoms.size()), heavy_(count_, 0),
        visited_(count_, 0), siteemitted_(sites.sites.size(), 0), groupemitted_(groups.size(), 0),
        inblock_(count_, -1), came_(count_, -1), groupof_(count_, -1), fragmentof_(count_, -1) {
    for (size_t g = 0; g < groups.size(); ++g) {
      for (const int32_t a : groups[g]) groupof_[static_cast<size_t>(a)] = static_cast<int32_t>(g);
    }
    // Rings through a metal (chelate rings) are not read round: the ligand's own rings are.
    std::vector<uint8_t> ringatom(count_, 0);
    for (size_t a = 0; a < count_; ++a) {
      heavy_[a] = model.atoms[a].hydrogen ? 0 : 1;
      ringatom[a] = heavy_[a] != 0 && !model.atoms[a].metal ? 1 : 0;
    }
    branch_ = branchsizes(model.bonds, heavy_);
    rings_ = std::make_unique<SmallRings>(model.bonds, ringatom, branch_, kLargestRing);
  }

  bool visited(int32_t a) const { return visited_[static_cast<size_t>(a)] != 0; }

  // Which fragment each atom belongs to: a group is written whole only within one.
  void setfragments(const std::vector<std::vector<int32_t>>& fragments) {
    for (size_t f = 0; f < fragments.size(); ++f) {
      for (const int32_t a : fragments[f]) fragmentof_[static_cast<size_t>(a)] = static_cast<int32_t>(f);
    }
  }

  // The atoms other than hydrogen of start's fragment, in walk order.
  std::vector<int32_t> walk(int32_t start) {
    order_.clear();
    depthfirst(start, -1, -1);
    return order_;
  }

 private:
  using Step = std::pair<int32_t, int32_t>;  // an atom and the atom the walk comes from
  struct Frame {
    std::vector<Step> next;
    size_t taken = 0;
  };
  using Stack = std::vector<Frame>;

  const OrderAtom& atom(int32_t a) const { return model_.atoms[static_cast<size_t>(a)]; }

  // The walk from `start`, within `block` of the site being written when it is not -1.
  void depthfirst(int32_t start, int32_t from, int32_t block) {
    Stack stack;
    enter(start, from, block, stack);
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.taken == top.next.size()) {
        stack.pop_back();
        continue;
      }
      const auto [a, came] = top.next[top.taken++];
      if (visited_[static_cast<size_t>(a)] == 0) enter(a, came, block, stack);
    }
  }

  void enter(int32_t a, int32_t from, int32_t block, Stack& stack) {
    const int32_t group = groupof_[static_cast<size_t>(a)];
    if (group >= 0 && groupemitted_[static_cast<size_t>(group)] == 0) {
      visitgroup(group, a, from, block, stack);
      return;
    }
    const int32_t site = sites_.siteof[static_cast<size_t>(a)];
    if (block < 0 && site >= 0 && siteemitted_[static_cast<size_t>(site)] == 0) {
      visitsite(site, a, from, stack);
      return;
    }
    emit(a, from);
    stack.push_back({choices(a, from, block), 0});
  }

  // The unvisited neighbours of c (within `block` when it is not -1), best first.
  std::vector<Step> choices(int32_t c, int32_t p, int32_t block) const {
    using Key = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>;
    std::vector<std::pair<Key, int32_t>> keyed;
    const auto list = model_.bonds.partners(c);
    for (size_t i = 0; i < list.size(); ++i) {
      const int32_t n = list[i];
      const auto ni = static_cast<size_t>(n);
      if (heavy_[ni] == 0 || visited_[ni] != 0) continue;
      if (block >= 0 && inblock_[ni] != block) continue;
      const int32_t pp = p >= 0 ? came_[static_cast<size_t>(p)] : -1;
      const std::array<int32_t, 4> turn{pp, p, c, n};
      const int32_t goeson = pp >= 0 ? rings_->through(turn) : 0;
      const int32_t around = p >= 0 ? rings_->through(std::span(turn).subspan(1)) : 0;
      const int32_t ring = rings_->ofbond(c, n);
      const int32_t branch = branch_[static_cast<size_t>(model_.bonds.start[static_cast<size_t>(c)]) + i];
      keyed.push_back({Key{goeson == 0 ? kNone : goeson, around == 0 ? kNone : around, ring == 0 ? kNone : ring, branch,
                           heavybonds(n), -atom(n).element, n},
                       n});
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<Step> steps;
    for (const auto& [key, n] : keyed) steps.emplace_back(n, c);
    return steps;
  }

  int32_t heavybonds(int32_t a) const {
    int32_t count = 0;
    for (const int32_t b : model_.bonds.partners(a)) count += heavy_[static_cast<size_t>(b)];
    return count;
  }

  void emit(int32_t a, int32_t from) {
    visited_[static_cast<size_t>(a)] = 1;
    came_[static_cast<size_t>(a)] = from;
    order_.push_back(a);
  }

  // The whole site where the walk first reaches it, block by block.
  void visitsite(int32_t site, int32_t reached, int32_t from, Stack& stack) {
    siteemitted_[static_cast<size_t>(site)] = 1;
    const auto& blocks = sites_.sites[static_cast<size_t>(site)];
    const size_t first = order_.size();
    for (size_t b = 0; b < blocks.size(); ++b) {
      for (const int32_t a : blocks[b]) inblock_[static_cast<size_t>(a)] = static_cast<int32_t>(b);
      const int32_t start = entry(blocks[b], reached, from);
      if (visited_[static_cast<size_t>(start)] == 0) {
        depthfirst(start, from >= 0 && model_.bonds.bonded(start, from) ? from : -1, static_cast<int32_t>(b));
      }
    }
    for (const auto& block : blocks) {
      for (const int32_t a : block) inblock_[static_cast<size_t>(a)] = -1;
    }
    goonfrom(first, from, -1, stack);
  }

  // The atoms an instruction holds in a fixed order, written where the walk first reaches
  // one of them (those of the same fragment, and of the same block within a site).
  void visitgroup(int32_t group, int32_t reached, int32_t from, int32_t block, Stack& stack) {
    groupemitted_[static_cast<size_t>(group)] = 1;
    const size_t first = order_.size();
    int32_t previous = from;
    for (const int32_t a : groups_[static_cast<size_t>(group)]) {
      const auto i = static_cast<size_t>(a);
      const bool here = fragmentof_[i] == fragmentof_[static_cast<size_t>(reached)] && (block < 0 || inblock_[i] == block);
      if (visited_[i] != 0 || !here) continue;
      emit(a, previous);
      previous = a;
    }
    goonfrom(first, from, block, stack);
    // The other blocks of a site that the group reached follow it.
    for (size_t i = first, last = order_.size(); block < 0 && i < last; ++i) {
      const int32_t site = sites_.siteof[static_cast<size_t>(order_[i])];
      if (site >= 0 && siteemitted_[static_cast<size_t>(site)] == 0) visitsite(site, order_[i], from, stack);
    }
  }

  // After a stretch written whole, the walk goes on from its atoms, the last written first,
  // so that what follows is bonded to what stands before it.
  void goonfrom(size_t first, int32_t from, int32_t block, Stack& stack) {
    Frame onward;
    for (size_t i = order_.size(); i-- > first;) {
      const int32_t came = i == first ? from : came_[static_cast<size_t>(order_[i])];
      for (const Step& step : choices(order_[i], came, block)) onward.next.push_back(step);
    }
    stack.push_back(std::move(onward));
  }

  // Where a block is entered: the atom reached, else one bonded to the atom the walk comes
  // from, else the one nearest to the atom reached.
  int32_t entry(const std::vector<int32_t>& block, int32_t reached, int32_t from) const {
    if (std::find(block.begin(), block.end(), reached) != block.end()) return reached;
    for (const int32_t a : block) {
      if (from >= 0 && model_.bonds.bonded(a, from)) return a;
    }
    int32_t nearest = block.front();
    for (const int32_t a : block) {
      if (squareddistance(atom(a), atom(reached)) < squareddistance(atom(nearest), atom(reached))) nearest = a;
    }
    return nearest;
  }

  const OrderModel& model_;
  const DisorderSites& sites_;
  const std::vector<std::vector<int32_t>>& groups_;
  size_t count_;
  std::vector<uint8_t> heavy_, visited_, siteemitted_, groupemitted_;
  std::vector<int32_t> inblock_;
  std::vector<int32_t> came_;     // by atom: the atom the walk came from
  std::vector<int32_t> groupof_;  // by atom: its group, -1
  std::vector<int32_t> fragmentof_;
  std::unique_ptr<SmallRings> rings_;
  std::vector<int32_t> branch_;
  std::vector<int32_t> order_;
};

// Fragments: atoms joined by bonds, and the blocks of one disorder site with each other.
std::vector<std::vector<int32_t>> fragmentsof(const OrderModel& model, const DisorderSites& sites) {
  JoinedSets joined(model.atoms.size());
  for (int32_t a = 0; a < model.bonds.size(); ++a) {
    for (const int32_t b : model.bonds.partners(a)) joined.join(a, b);
  }
  for (const auto& site : sites.sites) {
    for (const auto& block : site) {
      for (const int32_t a : block) joined.join(a, site.front().front());
    }
  }
  std::map<int32_t, std::vector<int32_t>> members;
  for (int32_t a = 0; a < model.bonds.size(); ++a) members[joined.find(a)].push_back(a);
  std::vector<std::vector<int32_t>> fragments;
  for (auto& [root, atoms] : members) fragments.push_back(std::move(atoms));
  return fragments;
}

class StartChoice {
 public:
  StartChoice(const OrderModel& model, const WalkChoices& choices, const std::vector<int32_t>& parent)
      : model_(model), choices_(choices), parent_(parent) {}

  // The named atom, else the heaviest metal, else the atom farthest from the centre.
  int32_t of(const std::vector<int32_t>& atoms) const {
    for (int32_t named : choices_.starts) {
      if (model_.atoms[static_cast<size_t>(named)].hydrogen) named = parent_[static_cast<size_t>(named)];
      if (named >= 0 && std::binary_search(atoms.begin(), atoms.end(), named)) return named;
    }
    int32_t metal = -1;
    for (const int32_t a : atoms) {
      const OrderAtom& atom = model_.atoms[static_cast<size_t>(a)];
      if (atom.hydrogen || !atom.metal) continue;
      if (metal < 0 || atom.element > model_.atoms[static_cast<size_t>(metal)].element) metal = a;
    }
    if (metal >= 0) return metal;
    return farthest(atoms);
  }

 private:
  int32_t farthest(const std::vector<int32_t>& atoms) const {
    std::array<float, 3> sum{0.0f, 0.0f, 0.0f};
    int32_t heavy = 0;
    for (const int32_t a : atoms) {
      const OrderAtom& atom = model_.atoms[static_cast<size_t>(a)];
      if (atom.hydrogen) continue;
      for (size_t k = 0; k < 3; ++k) sum[k] += atom.position[k];
      ++heavy;
    }
    if (heavy == 0) return atoms.front();
    OrderAtom centre;
    for (size_t k = 0; k < 3; ++k) centre.position[k] = sum[k] / static_cast<float>(heavy);
    int32_t best = -1;
    float bestd2 = -1.0f;
    for (const int32_t a : atoms) {
      const OrderAtom& atom = model_.atoms[static_cast<size_t>(a)];
      if (atom.hydrogen) continue;
      const float d2 = squareddistance(atom, centre);
      if (best < 0 || d2 > bestd2) {
        best = a;
        bestd2 = d2;
      }
    }
    return best;
  }

  const OrderModel& model_;
  const WalkChoices& choices_;
  const std::vector<int32_t>& parent_;
};

// The walk's atoms with each one's hydrogens behind it, the hydrogens without a parent last.
std::vector<int32_t> withhydrogens(const std::vector<int32_t>& walked, const std::vector<int32_t>& fragment,
                                   const OrderModel& model, const std::vector<int32_t>& parent,
                                   std::vector<std::vector<int32_t>>& children) {
  std::vector<int32_t> atoms;
  atoms.reserve(fragment.size());
  for (const int32_t a : walked) {
    atoms.push_back(a);
    for (const int32_t h : children[static_cast<size_t>(a)]) atoms.push_back(h);
  }
  for (const int32_t a : fragment) {
    if (model.atoms[static_cast<size_t>(a)].hydrogen && parent[static_cast<size_t>(a)] < 0) atoms.push_back(a);
  }
  return atoms;
}

void orderfragments(std::vector<WalkedFragment>& fragments, const OrderModel& model, bool inputorder) {
  auto firstinfile = [&](const WalkedFragment& f) {
    int32_t first = std::numeric_limits<int32_t>::max();
    for (const int32_t a : f.atoms) first = std::min(first, model.atoms[static_cast<size_t>(a)].fileatom);
    return first;
  };
  auto heaviest = [&](const WalkedFragment& f) {
    int32_t element = 0;
    for (const int32_t a : f.atoms) element = std::max(element, model.atoms[static_cast<size_t>(a)].element);
    return element;
  };
  std::vector<std::pair<std::tuple<int32_t, int32_t, int32_t>, size_t>> keyed;
  for (size_t f = 0; f < fragments.size(); ++f) {
    const auto key = inputorder ? std::tuple{firstinfile(fragments[f]), 0, 0}
                                : std::tuple{-fragments[f].heavy, -heaviest(fragments[f]), fragments[f].start};
    keyed.push_back({key, f});
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<WalkedFragment> ordered;
  for (const auto& [key, f] : keyed) ordered.push_back(std::move(fragments[f]));
  fragments = std::move(ordered);
}

}  // namespace

Walk walkstructure(const OrderModel& model, const DisorderSites& sites, const WalkChoices& choices) {
  Walk result;
  result.parent = hydrogenparents(model);
  std::vector<std::vector<int32_t>> children(model.atoms.size());
  for (size_t h = 0; h < model.atoms.size(); ++h) {
    if (result.parent[h] >= 0) children[static_cast<size_t>(result.parent[h])].push_back(static_cast<int32_t>(h));
  }
  Walker walker(model, sites, choices.groups);
  const StartChoice startchoice(model, choices, result.parent);
  const std::vector<std::vector<int32_t>> fragments = fragmentsof(model, sites);
  walker.setfragments(fragments);
  for (const std::vector<int32_t>& fragment : fragments) {
    WalkedFragment walked;
    walked.start = startchoice.of(fragment);
    // Atoms joined only through a hydrogen or a disorder site are walked from a start of
    // their own, behind the rest.
    std::vector<int32_t> heavy;
    for (std::vector<int32_t> left = fragment; ;) {
      std::erase_if(left, [&](int32_t a) { return model.atoms[static_cast<size_t>(a)].hydrogen || walker.visited(a); });
      if (left.empty()) break;
      const std::vector<int32_t> part = walker.walk(heavy.empty() ? walked.start : startchoice.of(left));
      heavy.insert(heavy.end(), part.begin(), part.end());
    }
    walked.heavy = static_cast<int32_t>(heavy.size());
    walked.atoms = withhydrogens(heavy, fragment, model, result.parent, children);
    result.fragments.push_back(std::move(walked));
  }
  orderfragments(result.fragments, model, choices.inputorder);
  return result;
}
