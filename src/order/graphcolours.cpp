// Colour refinement: each round an atom's colour takes in the colours of its neighbours, as a
// sum of well mixed numbers, so that the order of its bonds does not matter.
#include "order/graphcolours.hpp"

#include <algorithm>

namespace {

// Six bonds out tell apart the atoms that chemists tell apart in nearly every molecule; what
// they leave tied, copies settle by the places they share. More rounds cost time on chains.
constexpr int32_t kRounds = 6;

uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// The bonds between atoms other than hydrogen, each atom's partners in one run: the rounds
// read these and nothing else.
struct HeavyBonds {
  std::vector<int32_t> start{0};
  std::vector<int32_t> partner;
};

HeavyBonds heavybonds(const OrderModel& model) {
  HeavyBonds bonds;
  bonds.start.reserve(model.atoms.size() + 1);
  for (size_t a = 0; a < model.atoms.size(); ++a) {
    if (!model.atoms[a].hydrogen) {
      for (const int32_t b : model.bonds.partners(static_cast<int32_t>(a))) {
        if (!model.atoms[static_cast<size_t>(b)].hydrogen) bonds.partner.push_back(b);
      }
    }
    bonds.start.push_back(static_cast<int32_t>(bonds.partner.size()));
  }
  return bonds;
}

}  // namespace

std::vector<uint64_t> graphcolours(const OrderModel& model) {
  const size_t count = model.atoms.size();
  const HeavyBonds bonds = heavybonds(model);
  std::vector<uint64_t> colour(count), seen(count);
  for (size_t a = 0; a < count; ++a) {
    const OrderAtom& atom = model.atoms[a];
    const auto part = static_cast<uint64_t>(static_cast<uint32_t>(atom.part) & 0xffffU);
    const auto heavy = static_cast<uint64_t>(bonds.start[a + 1] - bonds.start[a]);
    colour[a] = mix(static_cast<uint64_t>(atom.element) << 40 | part << 16 | heavy);
  }
  for (int32_t round = 0; round < kRounds; ++round) {
    // How each atom looks to its neighbours this round.
    for (size_t a = 0; a < count; ++a) seen[a] = mix(colour[a] ^ 0x5851f42d4c957f2dULL);
    for (size_t a = 0; a < count; ++a) {
      uint64_t around = 0;
      for (int32_t i = bonds.start[a]; i < bonds.start[a + 1]; ++i) around += seen[static_cast<size_t>(bonds.partner[static_cast<size_t>(i)])];
      if (bonds.start[a + 1] > bonds.start[a]) colour[a] = mix(colour[a] ^ mix(around));
    }
  }
  // The heavier element first, then the part written first (0, 1, -1, 2, -2 ...), where
  // colours are compared with no other rule between them.
  for (size_t a = 0; a < count; ++a) {
    const OrderAtom& atom = model.atoms[a];
    const auto lighter = static_cast<uint64_t>(255 - std::clamp(atom.element, 0, 255));
    const int32_t size = atom.part < 0 ? -std::max(atom.part, -127) : std::min(atom.part, 127);
    const auto partrank = static_cast<uint64_t>(2 * size + (atom.part < 0 ? 1 : 0));
    colour[a] = lighter << 56 | partrank << 48 | colour[a] >> 16;
  }
  return colour;
}
