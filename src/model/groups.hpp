// Items grouped by number, every group's items in one array: a table of lists that costs no
// heap block per list.
#pragma once

#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

class Groups {
 public:
  // `items` in the order given, each in the group groupof(item) names (0 to count-1; -1: none).
  template <class GroupOf>
  static Groups gather(size_t count, std::span<const int32_t> items, GroupOf groupof);
  // The items 0 to items-1, each in the group groupof(item) names.
  template <class GroupOf>
  static Groups gather(size_t count, size_t items, GroupOf groupof) {
    std::vector<int32_t> all(items);
    std::iota(all.begin(), all.end(), 0);
    return gather(count, all, groupof);
  }

  size_t size() const { return start_.size() - 1; }
  std::span<const int32_t> operator[](size_t group) const {
    return {items_.data() + start_[group], items_.data() + start_[group + 1]};
  }

 private:
  std::vector<int32_t> start_{0};  // by group: where its items begin; the next group's start ends them
  std::vector<int32_t> items_;
};

template <class GroupOf>
Groups Groups::gather(size_t count, std::span<const int32_t> items, GroupOf groupof) {
  Groups groups;
  groups.start_.assign(count + 1, 0);
  for (const int32_t item : items) {
    if (const int32_t g = groupof(item); g >= 0) ++groups.start_[static_cast<size_t>(g) + 1];
  }
  for (size_t g = 0; g < count; ++g) groups.start_[g + 1] += groups.start_[g];
  groups.items_.resize(static_cast<size_t>(groups.start_[count]));
  std::vector<int32_t> next(groups.start_.begin(), groups.start_.end() - 1);
  for (const int32_t item : items) {
    if (const int32_t g = groupof(item); g >= 0) groups.items_[static_cast<size_t>(next[static_cast<size_t>(g)]++)] = item;
  }
  return groups;
}
