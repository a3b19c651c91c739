// Copies are told by their atoms' colours, summed as well-mixed numbers so that their order
// does not matter; only fragments that repeat and hold tied colours need the canonical
// numbering, which costs more than the colours.
#include "order/ties.hpp"

#include <algorithm>
#include <unordered_map>

#include "order/canonicalplaces.hpp"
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

void numbercanonically(const OrderModel& model, const std::vector<int32_t>& heavy, TieBreaks& ties) {
  std::unordered_map<int32_t, int32_t> index;
  for (size_t i = 0; i < heavy.size(); ++i) index[heavy[i]] = static_cast<int32_t>(i);
  std::vector<std::vector<int32_t>> partners(heavy.size());
  std::vector<uint64_t> colours(heavy.size());
  for (size_t i = 0; i < heavy.size(); ++i) {
    colours[i] = ties.colours[static_cast<size_t>(heavy[i])];
    for (const int32_t b : model.bonds.partners(heavy[i])) {
      const auto found = index.find(b);
      if (found != index.end() && b != heavy[i]) partners[i].push_back(found->second);
    }
    // A partner bonded through two images, or an atom bonded to its own image, is one bond here.
    std::sort(partners[i].begin(), partners[i].end());
    partners[i].erase(std::unique(partners[i].begin(), partners[i].end()), partners[i].end());
  }
  const std::vector<int32_t> places = canonicalplaces(partners, colours);
  for (size_t i = 0; i < heavy.size(); ++i) ties.places[static_cast<size_t>(heavy[i])] = places[i];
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
  for (size_t f = 0; f < fragments.size(); ++f) {
    if (copies[kinds[f]] < 2) continue;
    const std::vector<int32_t> heavy = heavyof(model, fragments[f]);
    std::vector<uint64_t> colours;
    for (const int32_t a : heavy) colours.push_back(ties.colours[static_cast<size_t>(a)]);
    if (anytied(colours)) numbercanonically(model, heavy, ties);
  }
  return ties;
}
