// One depth-first search per fragment, without recursion (fragments may be very long chains),
// finds the bridges by their low points and the size of every subtree.
#include "sort/branches.hpp"

#include <algorithm>

std::vector<int32_t> branchsizes(const Graph& graph, const std::vector<uint8_t>& taken) {
  const auto count = static_cast<size_t>(graph.size());
  std::vector<int32_t> branch(graph.partner.size(), kNoBranch);
  std::vector<int32_t> found(count, -1), low(count, 0), size(count, 1), parentedge(count, -1);
  std::vector<int32_t> members;
  int32_t clock = 0;
  struct Frame { int32_t atom; int32_t next; };
  for (size_t root = 0; root < count; ++root) {
    if (taken[root] == 0 || found[root] >= 0) continue;
    members.clear();
    std::vector<Frame> stack{{static_cast<int32_t>(root), graph.start[root]}};
    found[root] = low[root] = clock++;
    members.push_back(static_cast<int32_t>(root));
    while (!stack.empty()) {
      Frame& top = stack.back();
      const auto a = static_cast<size_t>(top.atom);
      if (top.next < graph.start[a + 1]) {
        const int32_t e = top.next++;
        const auto b = static_cast<size_t>(graph.partner[static_cast<size_t>(e)]);
        if (taken[b] == 0 || e == parentedge[a]) continue;
        if (found[b] >= 0) {
          low[a] = std::min(low[a], found[b]);
          continue;
        }
        found[b] = low[b] = clock++;
        members.push_back(static_cast<int32_t>(b));
        // The edge back from b to a, to skip it from b.
        parentedge[b] = graph.bond(static_cast<int32_t>(b), top.atom);
        stack.push_back({static_cast<int32_t>(b), graph.start[b]});
        continue;
      }
      stack.pop_back();
      if (stack.empty()) break;
      const auto up = static_cast<size_t>(stack.back().atom);
      low[up] = std::min(low[up], low[a]);
      size[up] += size[a];
    }
    const auto total = static_cast<int32_t>(members.size());
    for (const int32_t m : members) {
      const auto b = static_cast<size_t>(m);
      if (parentedge[b] < 0) continue;
      const auto up = static_cast<size_t>(graph.partner[static_cast<size_t>(parentedge[b])]);
      if (low[b] <= found[up]) continue;
      branch[static_cast<size_t>(parentedge[b])] = total - size[b];  // from b towards its parent
      branch[static_cast<size_t>(graph.bond(static_cast<int32_t>(up), m))] = size[b];
    }
  }
  return branch;
}

