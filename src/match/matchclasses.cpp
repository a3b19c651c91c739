// Canonical forms of both graphs (by nauty's Traces), coloured by element, decide whether they
// are alike and give one matching (atoms of one canonical place); the orbits of the ref
// graph's automorphisms bound where else each atom may go.
#include "match/matchclasses.hpp"

#include <algorithm>

namespace {

// The offsets are checked before any partner list is read: starting at 0, never falling and ending
// at the partner count, they keep each list inside the array. An empty fragment passes with the
// single offset 0.
bool wellformed(const MatchFragment& fragment) {
  const SmallGraph& graph = fragment.bonds;
  const size_t count = fragment.atoms.size();
  if (graph.start.size() != count + 1 || graph.start.front() != 0 || graph.start.back() != graph.partner.size()) return false;
  for (size_t a = 0; a < count; ++a) {
    if (graph.start[a] > graph.start[a + 1]) return false;
  }
  for (size_t a = 0; a < count; ++a) {
    const auto list = partnersof(graph, static_cast<int32_t>(a));
    for (size_t i = 0; i < list.size(); ++i) {
      const int b = list[i];
      if (b < 0 || static_cast<size_t>(b) >= count || static_cast<size_t>(b) == a) return false;
      // Strictly ascending, so a bond listed twice is refused as well as an unsorted list.
      if (i > 0 && list[i - 1] >= b) return false;
    }
  }
  // A pass of its own, because looking a up in b's list needs b already known to be in range.
  for (size_t a = 0; a < count; ++a) {
    for (const int b : partnersof(graph, static_cast<int32_t>(a))) {
      if (!bonded(graph, b, static_cast<int32_t>(a))) return false;
    }
  }
  return true;
}

std::vector<uint64_t> elementcolours(const MatchFragment& fragment) {
  std::vector<uint64_t> colours;
  colours.reserve(fragment.atoms.size());
  // Going through 32 bits keeps different elements different, negative ones too: -1 becomes
  // 4294967295.
  for (const MatchAtom& atom : fragment.atoms) colours.push_back(static_cast<uint32_t>(atom.element));
  return colours;
}

std::vector<gemmi::Position> positionsof(const MatchFragment& fragment) {
  std::vector<gemmi::Position> positions;
  positions.reserve(fragment.atoms.size());
  for (const MatchAtom& atom : fragment.atoms) positions.emplace_back(atom.position[0], atom.position[1], atom.position[2]);
  return positions;
}

}  // namespace

std::optional<MatchStart> matchstart(const MatchFragment& input, const MatchFragment& ref) {
  if (input.atoms.size() != ref.atoms.size() || !wellformed(input) || !wellformed(ref)) return std::nullopt;
  std::vector<uint64_t> inputcolours = elementcolours(input), refcolours = elementcolours(ref);
  const CanonicalForm inputform = canonicalform(input.bonds, inputcolours, Labeller::traces);
  const CanonicalForm refform = canonicalform(ref.bonds, refcolours, Labeller::traces);
  // Sorted only now, since the canonical forms need the colours by atom. Equal graphs alone would
  // not tell two bonded carbons from two bonded nitrogens, so the elements must agree as well.
  std::sort(inputcolours.begin(), inputcolours.end());
  std::sort(refcolours.begin(), refcolours.end());
  if (inputcolours != refcolours || inputform.graph.start != refform.graph.start ||
      inputform.graph.partner != refform.graph.partner) {
    return std::nullopt;
  }
  const size_t count = input.atoms.size();
  std::vector<int32_t> atplace(count);
  // The inverse of the ref's places: places {2, 0, 1} give atplace {1, 2, 0}, so the input atom at
  // place 2 is matched to ref atom 0.
  for (size_t c = 0; c < count; ++c) atplace[static_cast<size_t>(refform.places[c])] = static_cast<int32_t>(c);
  MatchStart start;
  MatchProblem& problem = start.problem;
  // Only pointers are kept, so both fragments must outlive the returned start.
  problem.input = &input.bonds;
  problem.ref = &ref.bonds;
  problem.refclass = refform.orbit;
  problem.classmembers.resize(count);
  // Indexed by the class's lowest atom, the other slots staying empty: orbits {0, 0, 2} give {0,
  // 1}, {} and {2}.
  for (size_t c = 0; c < count; ++c) problem.classmembers[static_cast<size_t>(refform.orbit[c])].push_back(static_cast<int32_t>(c));
  for (size_t a = 0; a < count; ++a) {
    start.image.push_back(atplace[static_cast<size_t>(inputform.places[a])]);
    problem.inputclass.push_back(problem.refclass[static_cast<size_t>(start.image.back())]);
  }
  problem.inputpositions = positionsof(input);
  problem.refpositions = positionsof(ref);
  return start;
}
