// Branch and bound over the input's atoms, anchors first and then breadth first along the
// bonds: each atom's candidates are the free partners of its parent's image (for the first
// atom of a part that no bond reaches, its class) that keep every bond, weighed nearest first.
// A branch is cut when its sum so far, with the least each atom still to come could add
// (its distance to the nearest atom of its class), reaches the best whole matching found. On
// molecules that fit, the first descent is the answer and the bound cuts every other branch
// at once, so the search costs little more than one pass.
#include "match/nearestcompletion.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "order/copymatch.hpp"

namespace {

// Classes larger than this get no lower bound (zero): scanning them for every atom would cost
// the square of the fragment's size.
constexpr size_t kBoundScan = 64;

constexpr double kNone = std::numeric_limits<double>::infinity();

using Candidate = std::pair<double, int32_t>;  // squared distance, ref atom

class Completion {
 public:
  Completion(const MatchProblem& problem, std::span<const gemmi::Position> placed, std::span<const Anchor> anchors)
      : problem_(problem), input_(*problem.input), ref_(*problem.ref), placed_(placed), count_(placed.size()),
        parent_(count_, -1), fixed_(count_, -1), image_(count_, -1), taken_(count_, 0), candidates_(count_),
        cursor_(count_, 0), sum_(count_ + 1, 0), stilltocome_(count_ + 1, 0) {
    for (const Anchor& anchor : anchors) fixed_[static_cast<size_t>(anchor.atom)] = anchor.image;
    buildorder(anchors);
    for (size_t step = count_; step-- > 0;) stilltocome_[step] = stilltocome_[step + 1] + leastcost(order_[step]);
  }

  std::optional<std::vector<int32_t>> run(int64_t& budget) {
    size_t step = 0;
    if (count_ > 0) fill(0, budget);
    while (budget > 0) {
      if (step == count_) {
        keep();
        if (step == 0) break;
        unplace(order_[--step]);
        continue;
      }
      if (placenext(step)) {
        if (++step < count_) fill(step, budget);
        continue;
      }
      if (step == 0) break;
      unplace(order_[--step]);
    }
    if (best_ == kNone && count_ > 0) return std::nullopt;
    return bestimage_;
  }

 private:
  // Anchors first, then breadth first from them; parts of the graph they do not reach after.
  void buildorder(std::span<const Anchor> anchors) {
    std::vector<uint8_t> seen(count_, 0);
    size_t next = 0;
    const auto reach = [&](int32_t root) {
      if (seen[static_cast<size_t>(root)] != 0) return;
      seen[static_cast<size_t>(root)] = 1;
      order_.push_back(root);
    };
    const auto grow = [&] {
      for (; next < order_.size(); ++next) {
        for (const int b : partnersof(input_, order_[next])) {
          if (seen[static_cast<size_t>(b)] != 0) continue;
          seen[static_cast<size_t>(b)] = 1;
          parent_[static_cast<size_t>(b)] = order_[next];
          order_.push_back(b);
        }
      }
    };
    for (const Anchor& anchor : anchors) reach(anchor.atom);
    grow();
    for (size_t root = 0; root < count_; ++root) {
      reach(static_cast<int32_t>(root));
      grow();
    }
  }

  double cost(int32_t atom, int32_t image) const {
    const double d = (placed_[static_cast<size_t>(atom)] - problem_.refpositions[static_cast<size_t>(image)]).length_sq();
    return std::isnan(d) ? kNone : d;
  }

  // The least `atom` can add: its distance to the nearest ref atom it may go to.
  double leastcost(int32_t atom) const {
    const int32_t fixed = fixed_[static_cast<size_t>(atom)];
    if (fixed >= 0) return cost(atom, fixed);
    const auto& members = problem_.classmembers[static_cast<size_t>(problem_.inputclass[static_cast<size_t>(atom)])];
    if (members.size() > kBoundScan) return 0;
    double least = kNone;
    for (const int32_t c : members) least = std::min(least, cost(atom, c));
    return least;
  }

  // Same class, free, and keeping the bonds.
  bool fits(int32_t atom, int32_t c) const {
    if (problem_.refclass[static_cast<size_t>(c)] != problem_.inputclass[static_cast<size_t>(atom)]) return false;
    return taken_[static_cast<size_t>(c)] == 0 && keepsbonds(input_, atom, ref_, c, image_, taken_);
  }

  void fill(size_t step, int64_t& budget) {
    const int32_t atom = order_[step];
    std::vector<Candidate>& list = candidates_[step];
    list.clear();
    cursor_[step] = 0;
    const auto consider = [&](int32_t c) {
      if (fits(atom, c)) list.emplace_back(cost(atom, c), c);
    };
    const int32_t fixed = fixed_[static_cast<size_t>(atom)];
    const int32_t parent = parent_[static_cast<size_t>(atom)];
    if (fixed >= 0) {
      consider(fixed);
    } else if (parent >= 0) {
      for (const int c : partnersof(ref_, image_[static_cast<size_t>(parent)])) consider(c);
    } else {
      for (const int32_t c : problem_.classmembers[static_cast<size_t>(problem_.inputclass[static_cast<size_t>(atom)])]) consider(c);
    }
    std::sort(list.begin(), list.end());
    budget -= static_cast<int64_t>(list.size()) + 1;
  }

  // The next candidate of `step` that can still beat the best; the candidates come nearest
  // first, so the first that cannot ends the step.
  bool placenext(size_t step) {
    const std::vector<Candidate>& list = candidates_[step];
    if (cursor_[step] >= list.size()) return false;
    const auto [d, c] = list[cursor_[step]++];
    const double sum = sum_[step] + d;
    if (!(sum + stilltocome_[step + 1] < best_)) {
      cursor_[step] = list.size();
      return false;
    }
    image_[static_cast<size_t>(order_[step])] = c;
    taken_[static_cast<size_t>(c)] = 1;
    sum_[step + 1] = sum;
    return true;
  }

  void unplace(int32_t atom) {
    taken_[static_cast<size_t>(image_[static_cast<size_t>(atom)])] = 0;
    image_[static_cast<size_t>(atom)] = -1;
  }

  void keep() {
    if (!(sum_[count_] < best_)) return;
    best_ = sum_[count_];
    bestimage_ = image_;
  }

  const MatchProblem& problem_;
  const SmallGraph& input_;
  const SmallGraph& ref_;
  std::span<const gemmi::Position> placed_;
  size_t count_;
  std::vector<int32_t> order_, parent_, fixed_, image_;
  std::vector<uint8_t> taken_;
  std::vector<std::vector<Candidate>> candidates_;
  std::vector<size_t> cursor_;
  std::vector<double> sum_, stilltocome_;
  double best_ = kNone;
  std::vector<int32_t> bestimage_;
};

}  // namespace

std::optional<std::vector<int32_t>> nearestcompletion(const MatchProblem& problem, std::span<const gemmi::Position> placed,
                                                      std::span<const Anchor> anchors, int64_t& budget) {
  return Completion(problem, placed, anchors).run(budget);
}
