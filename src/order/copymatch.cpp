// The atoms of `from` are taken breadth first, each matched to a partner of its parent's image
// that has its colour and is bonded to the images of its matched partners and to no other
// matched atom; a dead end goes back to the last choice. Copies of real molecules match at
// the first try; the bound keeps a pathological pair from costing more than nauty would.
#include "order/copymatch.hpp"

#include <algorithm>

namespace {

// Breadth first over every component: the atoms in matching order, each one's parent (-1 for a
// component's first).
void breadthfirst(const SmallGraph& graph, std::vector<int>& order, std::vector<int>& parent) {
  const size_t count = graph.start.size() - 1;
  std::vector<uint8_t> seen(count, 0);
  parent.assign(count, -1);
  for (size_t root = 0; root < count; ++root) {
    if (seen[root] != 0) continue;
    seen[root] = 1;
    order.push_back(static_cast<int>(root));
    for (size_t next = order.size() - 1; next < order.size(); ++next) {
      for (const int b : partnersof(graph, static_cast<size_t>(order[next]))) {
        if (seen[static_cast<size_t>(b)] != 0) continue;
        seen[static_cast<size_t>(b)] = 1;
        parent[static_cast<size_t>(b)] = order[next];
        order.push_back(b);
      }
    }
  }
}

class Matcher {
 public:
  Matcher(const SmallGraph& from, std::span<const uint64_t> fromcolours, const SmallGraph& to,
          std::span<const uint64_t> tocolours)
      : from_(from), to_(to), fromcolours_(fromcolours), tocolours_(tocolours), count_(from.start.size() - 1),
        image_(count_, -1), taken_(count_, 0) {
    breadthfirst(from, order_, parent_);
  }

  std::optional<std::vector<int>> match() {
    // Where each step of the order is among its candidates.
    std::vector<size_t> tried(count_ + 1, 0);
    int64_t budget = 64 * static_cast<int64_t>(count_) + 1024;
    size_t step = 0;
    while (step < count_) {
      if (--budget < 0) return std::nullopt;
      const int a = order_[step];
      const std::vector<int> candidates = candidatesof(a);
      bool placed = false;
      while (tried[step] < candidates.size() && !placed) {
        const int c = candidates[tried[step]++];
        if (fits(a, c)) {
          image_[static_cast<size_t>(a)] = c;
          taken_[static_cast<size_t>(c)] = 1;
          placed = true;
        }
      }
      if (placed) {
        tried[++step] = 0;
        continue;
      }
      if (step == 0) return std::nullopt;
      tried[step] = 0;
      const int back = order_[--step];
      taken_[static_cast<size_t>(image_[static_cast<size_t>(back)])] = 0;
      image_[static_cast<size_t>(back)] = -1;
    }
    return image_;
  }

 private:
  std::vector<int> candidatesof(int a) const {
    const int parent = parent_[static_cast<size_t>(a)];
    if (parent >= 0) {
      const auto list = partnersof(to_, static_cast<size_t>(image_[static_cast<size_t>(parent)]));
      return {list.begin(), list.end()};
    }
    std::vector<int> all;
    for (size_t c = 0; c < count_; ++c) {
      if (tocolours_[c] == fromcolours_[static_cast<size_t>(a)]) all.push_back(static_cast<int>(c));
    }
    return all;
  }

  // Same colour, free, and keeping the bonds.
  bool fits(int a, int c) const {
    const auto ai = static_cast<size_t>(a), ci = static_cast<size_t>(c);
    if (taken_[ci] != 0 || tocolours_[ci] != fromcolours_[ai]) return false;
    return keepsbonds(from_, a, to_, c, image_, taken_);
  }

  const SmallGraph& from_;
  const SmallGraph& to_;
  std::span<const uint64_t> fromcolours_, tocolours_;
  size_t count_;
  std::vector<int> order_, parent_, image_;
  std::vector<uint8_t> taken_;
};

}  // namespace

bool keepsbonds(const SmallGraph& from, int a, const SmallGraph& to, int c, std::span<const int> image,
                std::span<const uint8_t> taken) {
  const auto theirs = partnersof(to, static_cast<size_t>(c));
  if (theirs.size() != partnersof(from, static_cast<size_t>(a)).size()) return false;
  size_t matched = 0;
  for (const int b : partnersof(from, static_cast<size_t>(a))) {
    const int imageofb = image[static_cast<size_t>(b)];
    if (imageofb < 0) continue;
    if (!bonded(to, c, imageofb)) return false;
    ++matched;
  }
  const auto matchedthere = std::count_if(theirs.begin(), theirs.end(), [&](int d) { return taken[static_cast<size_t>(d)] != 0; });
  return static_cast<size_t>(matchedthere) == matched;
}

std::optional<std::vector<int>> matchcopy(const SmallGraph& from, std::span<const uint64_t> fromcolours,
                                          const SmallGraph& to, std::span<const uint64_t> tocolours) {
  if (from.start.size() != to.start.size() || from.partner.size() != to.partner.size()) return std::nullopt;
  return Matcher(from, fromcolours, to, tocolours).match();
}
