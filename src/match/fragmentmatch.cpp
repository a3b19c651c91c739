// A first matcher: one correspondence of the coloured graphs, found along the bonds, measured
// after superposition as it is and as its mirror image.
#include "match/fragmentmatch.hpp"

#include "match/superposition.hpp"
#include "order/copymatch.hpp"

namespace {

uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

std::vector<uint64_t> colours(const MatchFragment& fragment) {
  const size_t count = fragment.atoms.size();
  std::vector<uint64_t> colour(count), next(count);
  for (size_t a = 0; a < count; ++a) {
    colour[a] = mix(static_cast<uint64_t>(fragment.atoms[a].element) << 32 | (fragment.bonds.start[a + 1] - fragment.bonds.start[a]));
  }
  for (int round = 0; round < 6; ++round) {
    for (size_t a = 0; a < count; ++a) {
      uint64_t around = 0;
      for (size_t i = fragment.bonds.start[a]; i < fragment.bonds.start[a + 1]; ++i) {
        around += mix(colour[static_cast<size_t>(fragment.bonds.partner[i])]);
      }
      next[a] = mix(colour[a] ^ mix(around));
    }
    colour.swap(next);
  }
  return colour;
}

double rmsd(const MatchFragment& input, const MatchFragment& ref, const std::vector<int32_t>& refof, double sign) {
  std::vector<gemmi::Position> moved, fixed;
  for (size_t a = 0; a < refof.size(); ++a) {
    const auto& p = input.atoms[a].position;
    const auto& q = ref.atoms[static_cast<size_t>(refof[a])].position;
    moved.emplace_back(sign * p[0], sign * p[1], sign * p[2]);
    fixed.emplace_back(q[0], q[1], q[2]);
  }
  return superpose(moved, fixed).rmsd;
}

}  // namespace

std::optional<FragmentMatch> matchfragment(const MatchFragment& input, const MatchFragment& ref) {
  if (input.atoms.size() != ref.atoms.size() || input.bonds.partner.size() != ref.bonds.partner.size()) return std::nullopt;
  const auto found = matchcopy(input.bonds, colours(input), ref.bonds, colours(ref));
  if (!found) return std::nullopt;
  FragmentMatch match;
  match.refof.assign(found->begin(), found->end());
  for (size_t a = 0; a < match.refof.size(); ++a) {
    if (input.atoms[a].element != ref.atoms[static_cast<size_t>(match.refof[a])].element) return std::nullopt;
  }
  const double proper = rmsd(input, ref, match.refof, 1.0);
  const double mirrored = rmsd(input, ref, match.refof, -1.0);
  match.inverted = mirrored + 1e-3 < proper;
  match.rmsd = match.inverted ? mirrored : proper;
  return match;
}
