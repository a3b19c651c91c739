// The matchings of two alike graphs are one matching composed with the ref graph's
// automorphisms: a phenyl either way round, a tert-butyl's methyls in six ways, a cage's
// rotations. Rather than list them (20 tert-butyl groups have 6^20), geometry picks: a few
// anchor atoms of the smallest automorphism classes are given each image the graph allows;
// each such start places the input by its anchors, takes the matching that puts atoms
// nearest their images under that placement (a bounded branch and bound), superposes the
// whole, and places again until the fit stops improving. The best fit of all starts wins, an
// equal fit going to the matching lower by atom index; the same again for the input's mirror
// image, taken only when it fits clearly better. Every bound counts steps, never time, so
// that a matching is the same on every build and every machine.
#include "match/fragmentmatch.hpp"

#include <algorithm>
#include <limits>

#include "match/anchors.hpp"
#include "match/matchclasses.hpp"
#include "match/nearestcompletion.hpp"
#include "match/superposition.hpp"

namespace {

// Å: fits closer than this are equal.
constexpr double kTie = 1e-6;
// Å: the mirror image is taken only when it fits better by more than this, so that a molecule
// that is its own mirror image is never called inverted.
constexpr double kMirrorGain = 1e-3;
// Placings of one start: each superposes on the previous matching and matches again.
constexpr int32_t kPlacings = 8;
// Steps of one side's search beyond a few per atom, however many starts the graph allows: a
// large cage, every atom alike, has a start per atom and bond, and its starts fit alike.
constexpr int64_t kSearchSteps = 2'000'000;
// Steps of one matching under one placing, per atom: enough to find the best where the placing
// is good; where it is rough, the best found in them guides the next placing.
constexpr int64_t kMatchingSteps = 8;

struct Fit {
  std::vector<int32_t> refof;
  Superposition superposition;
};

Superposition superposed(const MatchProblem& problem, const std::vector<int32_t>& refof) {
  std::vector<gemmi::Position> target;
  target.reserve(refof.size());
  for (const int32_t c : refof) target.push_back(problem.refpositions[static_cast<size_t>(c)]);
  return superpose(problem.inputpositions, target);
}

std::vector<gemmi::Position> placed(const MatchProblem& problem, const gemmi::Transform& transform) {
  std::vector<gemmi::Position> moved;
  moved.reserve(problem.inputpositions.size());
  for (const gemmi::Position& p : problem.inputpositions) moved.emplace_back(transform.apply(p));
  return moved;
}

void offer(std::optional<Fit>& best, std::vector<int32_t> refof, const Superposition& superposition) {
  if (best) {
    const double now = best->superposition.rmsd, offered = superposition.rmsd;
    const bool better = offered < now - kTie || (!(offered > now + kTie) && refof < best->refof);
    if (!better) return;
  }
  best = Fit{std::move(refof), superposition};
}

// From the anchors' images: place, match nearest, superpose the whole, place again.
void refine(const MatchProblem& problem, const std::vector<Anchor>& anchors, int64_t& budget, std::optional<Fit>& best) {
  std::vector<gemmi::Position> from, to;
  for (const Anchor& anchor : anchors) {
    from.push_back(problem.inputpositions[static_cast<size_t>(anchor.atom)]);
    to.push_back(problem.refpositions[static_cast<size_t>(anchor.image)]);
  }
  gemmi::Transform placing = superpose(from, to).transform;
  double previous = std::numeric_limits<double>::infinity();
  for (int32_t round = 0; round < kPlacings && budget > 0; ++round) {
    const int64_t given = std::min(budget, kMatchingSteps * static_cast<int64_t>(problem.inputpositions.size()) + 1024);
    int64_t steps = given;
    auto refof = nearestcompletion(problem, placed(problem, placing), anchors, steps);
    budget -= given - steps;
    if (!refof) return;
    const Superposition fit = superposed(problem, *refof);
    offer(best, std::move(*refof), fit);
    if (!(fit.rmsd < previous - kTie)) return;
    previous = fit.rmsd;
    placing = fit.transform;
  }
}

Fit bestfit(const MatchProblem& problem, const std::vector<int32_t>& image) {
  std::optional<Fit> best;
  offer(best, image, superposed(problem, image));
  const std::vector<int32_t> anchors = anchoratoms(problem);
  const std::vector<std::vector<Anchor>> starts = anchorimages(problem, anchors);
  int64_t budget = kSearchSteps + 64 * static_cast<int64_t>(image.size());
  for (const std::vector<Anchor>& start : starts) {
    if (budget <= 0) break;
    refine(problem, start, budget, best);
  }
  return std::move(*best);
}

}  // namespace

std::optional<FragmentMatch> matchfragment(const MatchFragment& input, const MatchFragment& ref) {
  std::optional<MatchStart> start = matchstart(input, ref);
  if (!start) return std::nullopt;
  MatchProblem& problem = start->problem;
  Fit direct = bestfit(problem, start->image);
  for (gemmi::Position& p : problem.inputpositions) p = -p;
  Fit mirrored = bestfit(problem, start->image);
  const bool inverted = mirrored.superposition.rmsd < direct.superposition.rmsd - kMirrorGain;
  Fit& chosen = inverted ? mirrored : direct;
  return FragmentMatch{std::move(chosen.refof), chosen.superposition.rmsd, inverted};
}
