// Fragments are found first (atoms joined by bonds, and the blocks of one disorder site with
// each other), then each is walked, then the fragments are put in order and the residues
// gathered.
#include "order/walk.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

#include "order/fragments.hpp"
#include "order/ties.hpp"
#include "order/hydrogenparents.hpp"
#include "order/network.hpp"
#include "order/residues.hpp"
#include "order/sharedsites.hpp"
#include "order/startatom.hpp"
#include "order/walker.hpp"

namespace {

// The walk's atoms with each one's hydrogens behind it, the hydrogens without a parent last.
std::vector<int32_t> withhydrogens(const std::vector<int32_t>& walked, const std::vector<int32_t>& fragment,
                                   const OrderModel& model, const std::vector<int32_t>& parent,
                                   const std::vector<std::vector<int32_t>>& children) {
  std::vector<int32_t> atoms;
  atoms.reserve(fragment.size());
  // A hydrogen that has a parent enters the list only here, behind that parent, so one whose
  // parent is absent from the walk would be lost.
  for (const int32_t a : walked) {
    atoms.push_back(a);
    for (const int32_t h : children[static_cast<size_t>(a)]) atoms.push_back(h);
  }
  // The parent test keeps out the hydrogens already written above, which would otherwise stand
  // twice.
  for (const int32_t a : fragment) {
    if (model.atoms[static_cast<size_t>(a)].hydrogen && parent[static_cast<size_t>(a)] < 0) atoms.push_back(a);
  }
  return atoms;
}

// Atoms other than hydrogen as a user counts the molecule: a disorder site by its largest part.
int32_t sitecounted(const OrderModel& model, const DisorderSites& sites, const std::vector<int32_t>& heavy) {
  // Ten atoms outside any site plus a site of three atoms in part 1 and two in part 2 count as 10
  // + 3 = 13. The blocks of one part add up, since they share its entry.
  std::map<int32_t, std::map<int32_t, int32_t>> bysite;  // site: part: atoms
  int32_t count = 0;
  for (const int32_t a : heavy) {
    const int32_t site = sites.siteof[static_cast<size_t>(a)];
    if (site < 0) {
      ++count;
    } else {
      ++bysite[site][model.atoms[static_cast<size_t>(a)].part];
    }
  }
  for (const auto& [site, parts] : bysite) {
    int32_t largest = 0;
    for (const auto& [part, atoms] : parts) largest = std::max(largest, atoms);
    count += largest;
  }
  return count;
}

// Sorts the fragments in place, by file order or by size. The two-argument function of this name,
// called in the class below, supplies the fragments instead.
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
    // Negated numbers put the larger first: of (-30, -8, 5) and (-30, -26, 40) the second leads,
    // as -26 is below -8. The zeros only give both cases the same tuple type.
    const auto key = inputorder ? std::tuple{firstinfile(fragments[f]), 0, 0}
                                : std::tuple{-fragments[f].heavy, -heaviest(fragments[f]), fragments[f].start};
    keyed.push_back({key, f});
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<WalkedFragment> ordered;
  // Moving starts only once every key is computed and sorted, because the keys read the fragments'
  // atoms.
  for (const auto& [key, f] : keyed) ordered.push_back(std::move(fragments[f]));
  fragments = std::move(ordered);
}

// Holds what the walks of one structure share. The walker's visited marks last from one fragment
// to the next, so each fragment is to be asked for once: a second walk of it would find its atoms
// taken and return nothing.
class FragmentWalk {
 public:
  FragmentWalk(const OrderModel& model, const DisorderSites& sites, const WalkChoices& choices,
               const std::vector<int32_t>& parent)
      : model_(model), sites_(sites), shared_(sharedsites(model)), fragments_(orderfragments(model, sites)),
        ties_(tiebreaks(model, fragments_)), walker_(model, sites, choices.groups, ties_, choices.counterparts),
        starts_(model, shared_, ties_, walker_.branches(), fragments_) {
    // Until this is set every atom has fragment -1, and a group spanning two fragments would be
    // written whole into the first one reached.
    walker_.setfragments(fragments_);
    for (int32_t named : choices.starts) {
      if (model.atoms[static_cast<size_t>(named)].hydrogen) named = parent[static_cast<size_t>(named)];
      named_.push_back(named);
    }
  }

  const std::vector<std::vector<int32_t>>& fragments() const { return fragments_; }

  // The fragment's atoms other than hydrogen in written order; `start` the atom they begin at.
  std::vector<int32_t> heavyatoms(const std::vector<int32_t>& fragment, int32_t& start) {
    start = starts_.choose(fragment, named_);
    // A network is listed without the walker, so its start is reset to the atom that really comes
    // first.
    if (inorganicnetwork(model_, fragment)) {
      std::vector<int32_t> listed = byelement(model_, shared_, fragment);
      start = listed.empty() ? start : listed.front();
      return listed;
    }
    // Atoms joined only through a hydrogen or a disorder site are walked from a start of
    // their own, behind the rest.
    std::vector<int32_t> heavy;
    // Each pass drops the hydrogens and what is already walked, then walks from a new start among
    // the rest; named atoms count for the first walk only. A fragment of hydrogens alone ends at
    // the first check with an empty list.
    for (std::vector<int32_t> left = fragment;;) {
      std::erase_if(left, [&](int32_t a) { return model_.atoms[static_cast<size_t>(a)].hydrogen || walker_.visited(a); });
      if (left.empty()) break;
      const std::vector<int32_t> part = walker_.walk(heavy.empty() ? start : starts_.choose(left, {}));
      heavy.insert(heavy.end(), part.begin(), part.end());
    }
    return heavy;
  }

  int32_t heavycount(const std::vector<int32_t>& heavy) const { return sitecounted(model_, sites_, heavy); }

 private:
  // Members are initialised in this order, and it matters: the ties need the fragments, the walker
  // the ties, and the start atoms the walker's branches. The start atoms keep references to their
  // neighbours here, so an object must not be copied or moved.
  const OrderModel& model_;
  const DisorderSites& sites_;
  const SharedSites shared_;
  const std::vector<std::vector<int32_t>> fragments_;
  const TieBreaks ties_;
  Walker walker_;
  const StartAtoms starts_;
  std::vector<int32_t> named_;
};

}  // namespace

Walk walkstructure(const OrderModel& model, const DisorderSites& sites, const WalkChoices& choices) {
  Walk result;
  result.parent = hydrogenparents(model);
  std::vector<std::vector<int32_t>> children(model.atoms.size());
  // Going up through the atoms leaves each parent's hydrogens in model order.
  for (size_t h = 0; h < model.atoms.size(); ++h) {
    if (result.parent[h] >= 0) children[static_cast<size_t>(result.parent[h])].push_back(static_cast<int32_t>(h));
  }
  FragmentWalk walk(model, sites, choices, result.parent);
  for (const std::vector<int32_t>& fragment : walk.fragments()) {
    WalkedFragment walked;
    const std::vector<int32_t> heavy = walk.heavyatoms(fragment, walked.start);
    walked.heavy = walk.heavycount(heavy);
    walked.atoms = withhydrogens(heavy, fragment, model, result.parent, children);
    result.fragments.push_back(std::move(walked));
  }
  orderfragments(result.fragments, model, choices.inputorder);
  std::vector<int32_t> walked;
  for (const WalkedFragment& fragment : result.fragments) walked.insert(walked.end(), fragment.atoms.begin(), fragment.atoms.end());
  // Residues are gathered over the joined list, so this must follow the sorting of the fragments;
  // their own lists stay as walked.
  result.order = residueswhole(model, walked);
  return result;
}
