// Colour refinement: each round an atom's colour takes in the colours of its neighbours, as a
// sum of well mixed numbers, so that the order of its bonds does not matter.
#include "order/graphcolours.hpp"

#include <algorithm>

namespace {

// Far enough out to tell apart the atoms of any ligand or molecule told apart by chemists;
// beyond it the rounds would only cost time on long chains.
constexpr int32_t kRounds = 10;

uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

std::vector<uint64_t> graphcolours(const OrderModel& model) {
  const size_t count = model.atoms.size();
  std::vector<uint64_t> colour(count), next(count);
  for (size_t a = 0; a < count; ++a) {
    const OrderAtom& atom = model.atoms[a];
    int32_t heavy = 0;
    for (const int32_t b : model.bonds.partners(static_cast<int32_t>(a))) heavy += model.atoms[static_cast<size_t>(b)].hydrogen ? 0 : 1;
    const auto part = static_cast<uint64_t>(static_cast<uint32_t>(atom.part) & 0xffffU);
    colour[a] = mix(static_cast<uint64_t>(atom.element) << 40 | part << 16 | static_cast<uint64_t>(atom.hydrogen ? 0 : heavy));
  }
  for (int32_t round = 0; round < kRounds; ++round) {
    for (size_t a = 0; a < count; ++a) {
      if (model.atoms[a].hydrogen) {
        next[a] = colour[a];
        continue;
      }
      uint64_t around = 0;
      for (const int32_t b : model.bonds.partners(static_cast<int32_t>(a))) {
        if (!model.atoms[static_cast<size_t>(b)].hydrogen) around += mix(colour[static_cast<size_t>(b)] ^ 0x5851f42d4c957f2dULL);
      }
      next[a] = mix(colour[a] ^ mix(around));
    }
    colour.swap(next);
  }
  // The heavier element first, where colours are compared with no other rule between them.
  for (size_t a = 0; a < count; ++a) {
    const auto lighter = static_cast<uint64_t>(255 - std::clamp(model.atoms[a].element, 0, 255));
    colour[a] = lighter << 56 | colour[a] >> 8;
  }
  return colour;
}
