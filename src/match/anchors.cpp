// Anchors of the smallest classes give the fewest starts: one for a molecule whose centre the
// graph tells apart, a few for a symmetric ligand, one per symmetry of a cage.
#include "match/anchors.hpp"

#include <tuple>

namespace {

// Counts ref atoms, not input atoms: classmembers lists the ref atoms of a class, so this is how
// many images the atom could take as first anchor.
size_t classsize(const MatchProblem& problem, int32_t atom) {
  return problem.classmembers[static_cast<size_t>(problem.inputclass[static_cast<size_t>(atom)])].size();
}

// Smaller class first, then more bonds, then the lower atom.
auto rank(const MatchProblem& problem, int32_t atom) {
  // The bond count is made signed before it is negated, since an unsigned one would wrap. The atom
  // index at the end rules out ties, so the choice is the same on every run.
  return std::make_tuple(classsize(problem, atom), -static_cast<int64_t>(partnersof(*problem.input, atom).size()), atom);
}

// The squared cross product is |u|²|v|²sin², so the test asks for a sine above 0.1, an angle at a
// of more than about 5.7° from straight. Coincident atoms give 0 > 0 and count as on the line.
bool offline(const MatchProblem& problem, int32_t a, int32_t b, int32_t c) {
  const auto& at = problem.inputpositions;
  const gemmi::Vec3 u = at[static_cast<size_t>(b)] - at[static_cast<size_t>(a)];
  const gemmi::Vec3 v = at[static_cast<size_t>(c)] - at[static_cast<size_t>(a)];
  return u.cross(v).length_sq() > 0.01 * u.length_sq() * v.length_sq();
}

}  // namespace

std::vector<int32_t> anchoratoms(const MatchProblem& problem) {
  const SmallGraph& graph = *problem.input;
  const auto count = static_cast<int32_t>(graph.start.size() - 1);
  std::vector<int32_t> anchors;
  if (count == 0) return anchors;
  int32_t first = 0;
  for (int32_t a = 1; a < count; ++a) {
    if (rank(problem, a) < rank(problem, first)) first = a;
  }
  anchors.push_back(first);
  const auto partners = partnersof(graph, first);
  if (partners.empty()) return anchors;
  int32_t second = partners.front();
  for (const int b : partners) {
    if (rank(problem, b) < rank(problem, second)) second = b;
  }
  anchors.push_back(second);
  // False sorts before true, so an atom off the line beats any on it; one on the line is still
  // taken when there is no other. The last field is the atom itself, read back below.
  std::optional<std::tuple<bool, size_t, int64_t, int32_t>> best;
  for (const int32_t host : {first, second}) {
    for (const int c : partnersof(graph, host)) {
      if (c == first || c == second) continue;
      const auto key = std::tuple_cat(std::make_tuple(!offline(problem, first, second, c)), rank(problem, c));
      if (!best || key < *best) best = key;
    }
  }
  if (best) anchors.push_back(std::get<3>(*best));
  return anchors;
}

// Extends a partial assignment one anchor at a time and backtracks. A centre alone in its class
// with four unbonded partners of one class gives 1 × 4 × 3 = 12 starts.
std::vector<std::vector<Anchor>> anchorimages(const MatchProblem& problem, std::span<const int32_t> anchors) {
  std::vector<std::vector<Anchor>> starts;
  std::vector<Anchor> current;
  const auto extend = [&](const auto& self) -> void {
    const size_t k = current.size();
    if (k == anchors.size()) {
      starts.push_back(current);
      return;
    }
    const int32_t atom = anchors[k];
    const int32_t wanted = problem.inputclass[static_cast<size_t>(atom)];
    std::vector<int32_t> choices;
    if (k == 0) {
      choices = problem.classmembers[static_cast<size_t>(wanted)];
    } else {
      // The image of an earlier anchor this one is bonded to.
      const size_t host = bonded(*problem.input, atom, anchors[0]) ? 0 : 1;
      // The host's image is already in current, because each later anchor was picked among the
      // partners of an earlier one.
      const auto list = partnersof(*problem.ref, current[host].image);
      choices.assign(list.begin(), list.end());
    }
    for (const int32_t c : choices) {
      if (problem.refclass[static_cast<size_t>(c)] != wanted) continue;
      // Without this the third anchor, reached through the second, could fall back on the first
      // one's image.
      if (std::any_of(current.begin(), current.end(), [&](const Anchor& a) { return a.image == c; })) continue;
      current.push_back({atom, c});
      self(self);
      current.pop_back();
    }
  };
  extend(extend);
  return starts;
}
