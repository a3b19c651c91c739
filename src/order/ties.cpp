// Copies are told by their atoms' colours, summed as well-mixed numbers so that their order
// does not matter; only fragments that repeat and hold tied colours need places, which cost
// more than the colours. The first copy of each kind is numbered in its
// own order; the others take its numbers through the correspondence of their atoms.
#include "order/ties.hpp"

#include <algorithm>
#include <unordered_map>

#include "order/canonicalplaces.hpp"
#include "order/copymatch.hpp"
#include "order/graphcolours.hpp"

namespace {

uint64_t mixed(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  return x ^ (x >> 33);
}

std::vector<int32_t> heavyof(const OrderModel& model, const std::vector<int32_t>& fragment) {
  std::vector<int32_t> heavy;
  for (const int32_t a : fragment) {
    if (!model.atoms[static_cast<size_t>(a)].hydrogen) heavy.push_back(a);
  }
  return heavy;
}

bool anytied(std::vector<uint64_t> colours) {
  std::sort(colours.begin(), colours.end());
  return std::adjacent_find(colours.begin(), colours.end()) != colours.end();
}

// A fragment's atoms other than hydrogen as a graph of their own, with their colours.
struct Copy {
  std::vector<int32_t> atoms;
  SmallGraph graph;
  std::vector<uint64_t> colours;
};

// `index`: by model atom, scratch of -1s, left so.
Copy copyof(const OrderModel& model, std::vector<int32_t> heavy, std::vector<int32_t>& index, const TieBreaks& ties) {
  Copy copy{std::move(heavy), {}, {}};
  for (size_t i = 0; i < copy.atoms.size(); ++i) index[static_cast<size_t>(copy.atoms[i])] = static_cast<int32_t>(i);
  for (const int32_t a : copy.atoms) {
    copy.colours.push_back(ties.colours[static_cast<size_t>(a)]);
    std::vector<int>& partners = copy.graph.partner;
    const auto first = static_cast<std::ptrdiff_t>(partners.size());
    for (const int32_t b : model.bonds.partners(a)) {
      const int32_t j = index[static_cast<size_t>(b)];
      if (j >= 0 && b != a) partners.push_back(j);
    }
    // A partner bonded through two images, or an atom bonded to its own image, is one bond here.
    std::sort(partners.begin() + first, partners.end());
    partners.erase(std::unique(partners.begin() + first, partners.end()), partners.end());
    copy.graph.start.push_back(partners.size());
  }
  for (const int32_t a : copy.atoms) index[static_cast<size_t>(a)] = -1;
  return copy;
}

// The places of `copy`: for the first copy of a kind, its atoms' own order (so that its walk
// settles ties by name, as a molecule on its own does, and a renamed file sorts as before);
// for the others the first copy's places, carried over by the atoms' correspondence, else
// (no correspondence found within its bound) nauty's canonical numbering.
void numbercopy(const Copy& copy, const Copy* first, const std::vector<int32_t>& firstplaces, TieBreaks& ties) {
  std::vector<int32_t> places(copy.atoms.size());
  const auto image = first != nullptr ? matchcopy(first->graph, first->colours, copy.graph, copy.colours) : std::nullopt;
  if (first == nullptr) {
    for (size_t i = 0; i < places.size(); ++i) places[i] = static_cast<int32_t>(i);
  } else if (image) {
    for (size_t i = 0; i < image->size(); ++i) places[static_cast<size_t>((*image)[i])] = firstplaces[i];
  } else {
    places = canonicalplaces(copy.graph, copy.colours);
  }
  for (size_t i = 0; i < copy.atoms.size(); ++i) ties.places[static_cast<size_t>(copy.atoms[i])] = places[i];
}

}  // namespace

TieBreaks tiebreaks(const OrderModel& model, const std::vector<std::vector<int32_t>>& fragments) {
  TieBreaks ties{graphcolours(model), std::vector<int32_t>(model.atoms.size(), -1)};
  std::vector<uint64_t> kinds;
  kinds.reserve(fragments.size());
  std::unordered_map<uint64_t, int32_t> copies;
  for (const std::vector<int32_t>& fragment : fragments) {
    uint64_t kind = 0;
    for (const int32_t a : fragment) kind += mixed(ties.colours[static_cast<size_t>(a)]);
    kinds.push_back(kind);
    ++copies[kind];
  }
  std::vector<int32_t> index(model.atoms.size(), -1);
  struct Numbered {
    Copy copy;
    std::vector<int32_t> places;
  };
  std::unordered_map<uint64_t, Numbered> firsts;  // by kind: its first copy, numbered
  for (size_t f = 0; f < fragments.size(); ++f) {
    if (copies[kinds[f]] < 2) continue;
    std::vector<int32_t> heavy = heavyof(model, fragments[f]);
    std::vector<uint64_t> colours;
    for (const int32_t a : heavy) colours.push_back(ties.colours[static_cast<size_t>(a)]);
    if (!anytied(std::move(colours))) continue;  // the colours settle every choice: no graph needed
    Copy copy = copyof(model, std::move(heavy), index, ties);
    const auto found = firsts.find(kinds[f]);
    if (found != firsts.end()) {
      numbercopy(copy, &found->second.copy, found->second.places, ties);
      continue;
    }
    numbercopy(copy, nullptr, {}, ties);
    std::vector<int32_t> places;
    for (const int32_t a : copy.atoms) places.push_back(ties.places[static_cast<size_t>(a)]);
    firsts.emplace(kinds[f], Numbered{std::move(copy), std::move(places)});
  }
  return ties;
}
