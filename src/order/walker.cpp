// At each atom the next one is, in this order of preference: the one that goes on round the
// ring the walk is on (the ring of the last three steps, else of the last two), one that
// starts a new small ring, the smallest branch, the one with the fewest bonds (so that a ring
// is entered away from its substituents and left through them), the heaviest element, the
// lowest graph colour and place among copies (so that copies of a molecule choose alike), the
// lowest in the model's own order. An end atom (its only neighbour other than hydrogen is the
// atom it hangs on) is written right after that atom; those of a ring's atoms wait until the
// ring is closed and follow in the order of their atoms. Every choice reads the model only, so
// a structure listed in any order walks the same way.
#include "order/walker.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <tuple>

#include "order/nearorder.hpp"
#include "sort/branches.hpp"

namespace {

constexpr int32_t kNone = kNoBranch;  // sorts behind every real ring size or branch

// Two numbers as one that sorts as they do, the first first.
uint64_t pair(int32_t first, int32_t second) {
  const auto unsign = [](int32_t v) { return static_cast<uint64_t>(static_cast<uint32_t>(v) ^ 0x80000000U); };
  return unsign(first) << 32 | unsign(second);
}

// The graph with each atom's partners in the order of their colours and places, and
// `branches` the bonds' branch sizes in that order.
Graph rankedpartners(const Graph& graph, const TieBreaks& ties, const std::vector<int32_t>& branch, std::vector<int32_t>& branches) {
  Graph ranked = graph;
  branches = branch;
  std::vector<size_t> slots;
  for (int32_t a = 0; a < graph.size(); ++a) {
    const auto first = static_cast<size_t>(graph.start[static_cast<size_t>(a)]);
    const auto last = static_cast<size_t>(graph.start[static_cast<size_t>(a) + 1]);
    slots.resize(last - first);
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = first + i;
    std::sort(slots.begin(), slots.end(), [&](size_t x, size_t y) {
      const int32_t p = graph.partner[x], q = graph.partner[y];
      return ties.before(p, q) || (!ties.before(q, p) && p < q);
    });
    for (size_t i = 0; i < slots.size(); ++i) {
      ranked.partner[first + i] = graph.partner[slots[i]];
      branches[first + i] = branch[slots[i]];
    }
  }
  return ranked;
}

}  // namespace

Walker::Walker(const OrderModel& model, const DisorderSites& sites, const std::vector<std::vector<int32_t>>& groups,
               const TieBreaks& ties, const std::vector<int32_t>& counterparts)
    : model_(model), sites_(sites), groups_(groups), count_(model.atoms.size()),
      visited_(count_, 0), siteemitted_(sites.sites.size(), 0), groupemitted_(groups.size(), 0),
      inblock_(count_, -1), came_(count_, -1), groupof_(count_, -1), counterparts_(counterparts), fragmentof_(count_, -1) {
  for (size_t g = 0; g < groups.size(); ++g) {
    for (const int32_t a : groups[g]) groupof_[static_cast<size_t>(a)] = static_cast<int32_t>(g);
  }
  // Rings through a metal (chelate rings) are not read round: the ligand's own rings are.
  std::vector<uint8_t> heavy(count_, 0), ringatom(count_, 0);
  for (size_t a = 0; a < count_; ++a) {
    heavy[a] = model.atoms[a].hydrogen ? 0 : 1;
    ringatom[a] = heavy[a] != 0 && !model.atoms[a].metal ? 1 : 0;
  }
  ranking_.resize(count_);
  for (size_t a = 0; a < count_; ++a) {
    ranking_[a].element = model.atoms[a].element;
    ranking_[a].colour = ties.colours[a];
    ranking_[a].place = ties.places[a];
    for (const int32_t b : model.bonds.partners(static_cast<int32_t>(a))) ranking_[a].heavybonds += heavy[static_cast<size_t>(b)];
  }
  open_ = heavy;
  branch_ = branchsizes(model.bonds, heavy);
  // Searched by cell where rings are many, so that the search stays in the caches; by number
  // where they are few, as the order would cost more than it saves.
  const auto ringbonds = static_cast<size_t>(std::count(branch_.begin(), branch_.end(), kNoBranch));
  const std::vector<int32_t> searchorder = ringbonds >= count_ ? nearorder(model) : std::vector<int32_t>{};
  if (std::any_of(ties.places.begin(), ties.places.end(), [](int32_t place) { return place >= 0; })) {
    // Where one bond lies on several rings of one size (a cage), the ring the search keeps
    // follows the order of the partners: by colour and place, copies keep alike.
    std::vector<int32_t> branches;
    const Graph ranked = rankedpartners(model.bonds, ties, branch_, branches);
    rings_ = std::make_unique<SmallRings>(ranked, ringatom, branches, SmallRings::kLargest, searchorder);
  } else {
    rings_ = std::make_unique<SmallRings>(model.bonds, ringatom, branch_, SmallRings::kLargest, searchorder);
  }
  ringsizes_.resize(count_);
  ringstart_.assign(count_ + 1, 0);
  for (int32_t r = 0; r < rings_->count(); ++r) {
    for (const int32_t a : rings_->ring(r)) ++ringstart_[static_cast<size_t>(a) + 1];
  }
  for (size_t a = 0; a < count_; ++a) ringstart_[a + 1] += ringstart_[a];
  ringsofatom_.resize(static_cast<size_t>(ringstart_.back()));
  std::vector<int32_t> filled(ringstart_.begin(), ringstart_.end() - 1);
  for (int32_t r = 0; r < rings_->count(); ++r) {
    const std::span<const int32_t> ring = rings_->ring(r);
    const size_t size = ring.size();
    for (size_t at = 0; at < size; ++at) {
      const AtomRing seen{r, static_cast<int32_t>(size), ring[(at + size - 1) % size], ring[(at + 1) % size]};
      ringsofatom_[static_cast<size_t>(filled[static_cast<size_t>(ring[at])]++)] = seen;
    }
  }
}

void Walker::setfragments(const std::vector<std::vector<int32_t>>& fragments) {
  for (size_t f = 0; f < fragments.size(); ++f) {
    for (const int32_t a : fragments[f]) fragmentof_[static_cast<size_t>(a)] = static_cast<int32_t>(f);
  }
}

std::vector<int32_t> Walker::walk(int32_t start) {
  order_.clear();
  depthfirst(start, -1, -1);
  return order_;
}

// The walk from `start`, within `block` of the site being written when it is not -1.
void Walker::depthfirst(int32_t start, int32_t from, int32_t block) {
  Stack stack;
  enter(start, from, block, stack);
  while (!stack.frames.empty()) {
    Frame& top = stack.frames.back();
    if (top.taken == top.end) {
      stack.steps.resize(static_cast<size_t>(top.begin));
      stack.frames.pop_back();
      continue;
    }
    const int32_t next = stack.steps[static_cast<size_t>(top.taken++)];
    if (visited_[static_cast<size_t>(next)] == 0) enter(next, top.from, block, stack);
  }
  release(-1, block);  // end atoms of rings that did not close within this walk
}

void Walker::enter(int32_t a, int32_t from, int32_t block, Stack& stack) {
  prefetch(a);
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
  endatoms(a, block);
  ringsclosed(a, block);
  choices(a, from, block, stack);
}

// What the walk reads of a stands in three arrays far apart: asked for at once, the three
// waits overlap instead of following one another.
void Walker::prefetch(int32_t a) const {
  const auto first = static_cast<size_t>(model_.bonds.start[static_cast<size_t>(a)]);
  __builtin_prefetch(model_.bonds.partner.data() + first);
  __builtin_prefetch(branch_.data() + first);
  __builtin_prefetch(ringsofatom_.data() + ringstart_[static_cast<size_t>(a)]);
}

// One pass over the rings on c: on each of c's bonds the smallest ring, and the atoms that go
// on round a ring the walk is on, from p through c (around) and from pp through p and c
// (goeson, rings of more than three atoms), each with the smallest such ring.
void Walker::ringsat(int32_t c, int32_t p, int32_t pp) {
  const auto sizes = [&](int32_t atom) -> RingSizes& { return ringsizes_[static_cast<size_t>(atom)]; };
  for (int32_t i = ringstart_[static_cast<size_t>(c)]; i < ringstart_[static_cast<size_t>(c) + 1]; ++i) {
    const AtomRing& seen = ringsofatom_[static_cast<size_t>(i)];
    for (const int32_t n : {seen.before, seen.after}) {
      RingSizes& found = sizes(n);
      found.onbond = std::min(found.onbond, seen.size);
    }
    if (p < 0 || (seen.before != p && seen.after != p)) continue;
    const bool forward = seen.before == p;  // the way the walk goes round
    RingSizes& onward = sizes(forward ? seen.after : seen.before);
    onward.around = std::min(onward.around, seen.size);
    if (pp >= 0 && seen.size > 3 && behind(seen, c, forward) == pp) onward.goeson = std::min(onward.goeson, seen.size);
  }
}

// The atom two steps back from c round its ring, the walk going round it `forward`.
int32_t Walker::behind(const AtomRing& seen, int32_t c, bool forward) const {
  const std::span<const int32_t> ring = rings_->ring(seen.ring);
  const auto size = static_cast<size_t>(seen.size);
  const auto at = static_cast<size_t>(std::find(ring.begin(), ring.end(), c) - ring.begin());
  return ring[forward ? (at + size - 2) % size : (at + 2) % size];
}

void Walker::choices(int32_t c, int32_t p, int32_t block, Stack& stack) {
  const int32_t pp = p >= 0 ? came_[static_cast<size_t>(p)] : -1;
  ringsat(c, p, pp);
  keyed_.clear();
  const auto list = model_.bonds.partners(c);
  for (size_t i = 0; i < list.size(); ++i) {
    const int32_t n = list[i];
    const auto ni = static_cast<size_t>(n);
    if (open_[ni] == 0) continue;
    if (block >= 0 && inblock_[ni] != block) continue;
    const int32_t branch = branch_[static_cast<size_t>(model_.bonds.start[static_cast<size_t>(c)]) + i];
    const RingSizes& rings = ringsizes_[ni];
    keyed_.push_back({pair(rings.goeson, rings.around), pair(rings.onbond, branch), pair(heavybonds(n), -element(n)), colour(n), place(n), n});
  }
  // A ring's neighbours of c are bonded to it: clearing c's partners clears all that was set.
  for (const int32_t n : list) ringsizes_[static_cast<size_t>(n)] = RingSizes{};
  std::sort(keyed_.begin(), keyed_.end());
  const auto begin = static_cast<int32_t>(stack.steps.size());
  for (const Choice& choice : keyed_) stack.steps.push_back(choice.atom);
  stack.frames.push_back({begin, begin, static_cast<int32_t>(stack.steps.size()), c});
}

void Walker::emit(int32_t a, int32_t from) {
  visited_[static_cast<size_t>(a)] = 1;
  open_[static_cast<size_t>(a)] = 0;
  came_[static_cast<size_t>(a)] = from;
  order_.push_back(a);
}

// The end atoms on a: written now, or, when a lies on a ring, once that ring is closed.
// Those that a site or a group writes are left to it.
void Walker::endatoms(int32_t a, int32_t block) {
  ends_.clear();
  for (const int32_t n : model_.bonds.partners(a)) {
    const auto ni = static_cast<size_t>(n);
    if (open_[ni] == 0 || groupof_[ni] >= 0 || heavybonds(n) != 1) continue;
    if (block >= 0 ? inblock_[ni] != block : sites_.siteof[ni] >= 0) continue;
    ends_.push_back(n);
  }
  std::sort(ends_.begin(), ends_.end(), [&](int32_t x, int32_t y) {
    return std::tuple{-element(x), colour(x), place(x), x} < std::tuple{-element(y), colour(y), place(y), y};
  });
  const bool ringatom = ringstart_[static_cast<size_t>(a) + 1] > ringstart_[static_cast<size_t>(a)];
  for (const int32_t n : ends_) {
    if (ringatom) {
      pending_.push_back({a, n, block});
    } else {
      emit(n, a);
    }
  }
}

bool Walker::onring(int32_t a, int32_t ring) const {
  const auto first = ringsofatom_.begin() + ringstart_[static_cast<size_t>(a)];
  const auto last = ringsofatom_.begin() + ringstart_[static_cast<size_t>(a) + 1];
  return std::any_of(first, last, [&](const AtomRing& seen) { return seen.ring == ring; });
}

// The rings of a that a has closed let their end atoms follow. Only end atoms waiting make a
// closed ring matter: the rings are looked at only then.
void Walker::ringsclosed(int32_t a, int32_t block) {
  if (pending_.empty()) return;
  for (int32_t i = ringstart_[static_cast<size_t>(a)]; i < ringstart_[static_cast<size_t>(a) + 1]; ++i) {
    const int32_t ring = ringsofatom_[static_cast<size_t>(i)].ring;
    if (walked(ring)) release(ring, block);
  }
}

bool Walker::walked(int32_t ring) const {
  const std::span<const int32_t> atoms = rings_->ring(ring);
  return std::all_of(atoms.begin(), atoms.end(), [&](int32_t a) { return visited_[static_cast<size_t>(a)] != 0; });
}

// The waiting end atoms of `ring`'s atoms (of every ring when it is -1) that this walk of
// `block` placed, in the order of their atoms.
void Walker::release(int32_t ring, int32_t block) {
  size_t kept = 0;
  for (const Pending& wait : pending_) {
    if (wait.block != block || (ring >= 0 && !onring(wait.on, ring))) {
      pending_[kept++] = wait;
    } else if (visited_[static_cast<size_t>(wait.end)] == 0) {
      emit(wait.end, wait.on);
    }
  }
  pending_.resize(kept);
}

// The whole site where the walk first reaches it, block by block; the blocks of each further
// part in the order of their atoms' counterparts (nearest atoms) in the first part's.
void Walker::visitsite(int32_t site, int32_t reached, int32_t from, Stack& stack) {
  siteemitted_[static_cast<size_t>(site)] = 1;
  const auto& blocks = sites_.sites[static_cast<size_t>(site)];
  const size_t first = order_.size();
  size_t reference = first, partfirst = first;
  std::vector<std::pair<size_t, size_t>> parts;  // each part's stretch of order_
  for (size_t b = 0; b < blocks.size(); ++b) {
    for (const int32_t a : blocks[b]) inblock_[static_cast<size_t>(a)] = static_cast<int32_t>(b);
    const int32_t start = entry(blocks[b], reached, from);
    if (visited_[static_cast<size_t>(start)] == 0) {
      depthfirst(start, from >= 0 && model_.bonds.bonded(start, from) ? from : -1, static_cast<int32_t>(b));
    }
    const int32_t part = atom(blocks[b].front()).part;
    if (b + 1 < blocks.size() && atom(blocks[b + 1].front()).part == part) continue;
    if (part == atom(blocks.front().front()).part) {
      reference = order_.size();
    } else if (!heldstretch({partfirst, order_.size()})) {
      matchorder(first, reference, partfirst, order_.size());
    }
    parts.emplace_back(partfirst, order_.size());
    partfirst = order_.size();
  }
  matchheld(parts);
  for (const auto& block : blocks) {
    for (const int32_t a : block) inblock_[static_cast<size_t>(a)] = -1;
  }
  goonfrom(first, from, -1, stack);
}

// The atoms written from `first` on, each in the place of its nearest atom (its counterpart)
// among those written from `begin` to `end`. A block stays whole, where its first counterpart
// stands; atoms with the same counterpart keep their walk order.
void Walker::matchorder(size_t begin, size_t end, size_t first, size_t last) {
  if (begin == end) return;
  std::vector<size_t> counterpart;
  for (size_t i = first; i < last; ++i) {
    size_t nearest = begin;
    for (size_t j = begin; j < end; ++j) {
      if (squareddistance(atom(order_[i]), atom(order_[j])) < squareddistance(atom(order_[i]), atom(order_[nearest]))) {
        nearest = j;
      }
    }
    counterpart.push_back(nearest);
  }
  std::map<int32_t, size_t> blockplace;  // block: its first counterpart
  for (size_t i = first; i < last; ++i) {
    const auto [at, added] = blockplace.try_emplace(inblock_[static_cast<size_t>(order_[i])], counterpart[i - first]);
    if (!added) at->second = std::min(at->second, counterpart[i - first]);
  }
  std::vector<std::tuple<size_t, size_t, int32_t>> keyed;
  for (size_t i = first; i < last; ++i) {
    keyed.emplace_back(blockplace[inblock_[static_cast<size_t>(order_[i])]], counterpart[i - first], order_[i]);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
    return std::tie(std::get<0>(x), std::get<1>(x)) < std::tie(std::get<0>(y), std::get<1>(y));
  });
  for (size_t i = 0; i < keyed.size(); ++i) order_[first + i] = std::get<2>(keyed[i]);
}

// A part whose atoms an instruction holds in a fixed order (a SAME over one alternative) sets
// the order of the others: each of them follows its atoms' counterparts there (those the SAME
// names, else the nearest), so that all alternatives of the site read alike.
bool Walker::heldstretch(const std::pair<size_t, size_t>& part) const {
  return part.first < part.second && std::all_of(order_.begin() + static_cast<std::ptrdiff_t>(part.first),
                                                 order_.begin() + static_cast<std::ptrdiff_t>(part.second),
                                                 [&](int32_t a) { return groupof_[static_cast<size_t>(a)] >= 0; });
}

void Walker::matchheld(const std::vector<std::pair<size_t, size_t>>& parts) {
  const auto held = [&](const std::pair<size_t, size_t>& part) { return heldstretch(part); };
  const auto reference = std::find_if(parts.begin(), parts.end(), held);
  if (reference == parts.end() || reference == parts.begin()) return;  // the first part sets the order already
  // Where the instruction names each atom's counterpart (SAME), its list says which is which.
  std::map<int32_t, size_t> place;  // atom: the place of its counterpart in the held part
  for (size_t i = reference->first; i < reference->second && !counterparts_.empty(); ++i) {
    const int32_t paired = counterparts_[static_cast<size_t>(order_[i])];
    if (paired >= 0) place.emplace(paired, i);
  }
  for (const auto& part : parts) {
    if (held(part)) continue;
    const auto begin = order_.begin() + static_cast<std::ptrdiff_t>(part.first);
    const auto end = order_.begin() + static_cast<std::ptrdiff_t>(part.second);
    if (std::all_of(begin, end, [&](int32_t a) { return place.contains(a); })) {
      std::stable_sort(begin, end, [&](int32_t a, int32_t b) { return place[a] < place[b]; });
    } else {
      matchorder(reference->first, reference->second, part.first, part.second);
    }
  }
}

// The atoms an instruction holds in a fixed order, written where the walk first reaches
// one of them (those of the same fragment, and of the same block within a site).
void Walker::visitgroup(int32_t group, int32_t reached, int32_t from, int32_t block, Stack& stack) {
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
  for (size_t i = first, last = order_.size(); i < last; ++i) ringsclosed(order_[i], block);
  goonfrom(first, from, block, stack);
  // The other blocks of a site that the group reached follow it.
  for (size_t i = first, last = order_.size(); block < 0 && i < last; ++i) {
    const int32_t site = sites_.siteof[static_cast<size_t>(order_[i])];
    if (site >= 0 && siteemitted_[static_cast<size_t>(site)] == 0) visitsite(site, order_[i], from, stack);
  }
}

// After a stretch written whole, the walk goes on from its atoms, the last written first,
// so that what follows is bonded to what stands before it.
void Walker::goonfrom(size_t first, int32_t from, int32_t block, Stack& stack) {
  // The frame of the last written goes on top.
  for (size_t i = first; i < order_.size(); ++i) {
    const int32_t came = i == first ? from : came_[static_cast<size_t>(order_[i])];
    choices(order_[i], came, block, stack);
  }
}

// Where a block is entered: the atom reached, else one bonded to the atom the walk comes
// from, else the one nearest to the atom reached.
int32_t Walker::entry(const std::vector<int32_t>& block, int32_t reached, int32_t from) const {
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
