// Ordering the units in three steps over plain arrays, so that no step costs more than a
// sort of the units.
#include "keep/unitorder.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "model/bykey.hpp"
#include "model/groups.hpp"

namespace {

// By unit, its atoms that are not Q-peaks, in input order.
Groups unitatoms(const KeepFile& file, const UnitSplit& split) {
  return Groups::gather(split.units.size(), file.atoms.size(), [&](int32_t a) {
    return file.atoms[static_cast<size_t>(a)].qpeak ? -1 : split.unitofatom[static_cast<size_t>(a)];
  });
}

// Step 1: where the earliest atom of each unit stands (of those other than hydrogen, when it
// has any); a pinned unit first.
std::vector<int32_t> bysortedatoms(const KeepFile& file, const UnitSplit& split,
                                   const Groups& atoms, std::span<const int32_t> rank) {
  std::vector<int64_t> key(split.units.size(), std::numeric_limits<int64_t>::max());
  for (size_t u = 0; u < atoms.size(); ++u) {
    // The walk reaches the atoms other than hydrogen; a hydrogen in the unit may belong elsewhere.
    const bool heavy = std::any_of(atoms[u].begin(), atoms[u].end(),
                                   [&](int32_t a) { return !file.atoms[static_cast<size_t>(a)].hydrogen; });
    for (const int32_t a : atoms[u]) {
      if (!heavy || !file.atoms[static_cast<size_t>(a)].hydrogen) key[u] = std::min<int64_t>(key[u], rank[static_cast<size_t>(a)]);
    }
    if (split.units[u].pinned) key[u] = std::numeric_limits<int64_t>::min();
  }
  // Counted into place: pinned first (0), then by earliest atom, then units with none.
  int64_t lowest = std::numeric_limits<int64_t>::max(), highest = 0;
  for (const int64_t k : key) {
    if (k == std::numeric_limits<int64_t>::min() || k == std::numeric_limits<int64_t>::max()) continue;
    lowest = std::min(lowest, k);
    highest = std::max(highest, k);
  }
  for (int64_t& k : key) {
    if (k == std::numeric_limits<int64_t>::min()) {
      k = 0;
    } else if (k == std::numeric_limits<int64_t>::max()) {
      k = highest - std::min(lowest, highest) + 2;
    } else {
      k = k - lowest + 1;
    }
  }
  return bykey(key);
}

// The unit that a unit of hydrogens follows: the unit of the first one's parent; -1 when it
// has none, or holds an atom other than hydrogen.
int32_t parentunit(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> atoms, int32_t self,
                   std::span<const int32_t> parent) {
  if (atoms.empty()) return -1;
  for (const int32_t a : atoms) {
    if (!file.atoms[static_cast<size_t>(a)].hydrogen) return -1;
  }
  const int32_t first = parent[static_cast<size_t>(atoms.front())];
  if (first < 0) return -1;
  const int32_t unit = split.unitofatom[static_cast<size_t>(first)];
  return unit == self ? -1 : unit;
}

// Step 2: units of hydrogens behind their parent's unit, several in the sort's order.
std::vector<int32_t> hydrogensbehind(const KeepFile& file, const UnitSplit& split,
                                     const Groups& atoms,
                                     const std::vector<int32_t>& order, std::span<const int32_t> parent) {
  std::vector<std::vector<int32_t>> followers(split.units.size());
  std::vector<uint8_t> follows(split.units.size(), 0);
  for (const int32_t u : order) {
    const int32_t leader = parentunit(file, split, atoms[static_cast<size_t>(u)], u, parent);
    if (leader < 0) continue;
    followers[static_cast<size_t>(leader)].push_back(u);
    follows[static_cast<size_t>(u)] = 1;
  }
  std::vector<int32_t> placed;
  placed.reserve(order.size());
  for (const int32_t u : order) {
    if (follows[static_cast<size_t>(u)] != 0) continue;
    placed.push_back(u);
    for (const int32_t h : followers[static_cast<size_t>(u)]) placed.push_back(h);
  }
  return placed;
}

// Step 3: every residue other than 0 as one block where its first unit stands.
std::vector<int32_t> residueswhole(const KeepFile& file, const Groups& atoms,
                                   const std::vector<int32_t>& order) {
  auto residueof = [&](int32_t u) { return file.atoms[static_cast<size_t>(atoms[static_cast<size_t>(u)].front())].residue; };
  std::unordered_map<int32_t, std::vector<int32_t>> members;
  for (const int32_t u : order) {
    if (residueof(u) != 0) members[residueof(u)].push_back(u);
  }
  std::vector<int32_t> placed;
  placed.reserve(order.size());
  for (const int32_t u : order) {
    const int32_t residue = residueof(u);
    if (residue == 0) {
      placed.push_back(u);
      continue;
    }
    auto found = members.find(residue);
    if (found == members.end()) continue;
    placed.insert(placed.end(), found->second.begin(), found->second.end());
    members.erase(found);
  }
  return placed;
}

}  // namespace

std::vector<int32_t> orderunits(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> rank,
                                std::span<const int32_t> parent) {
  const auto atoms = unitatoms(file, split);
  const auto sorted = bysortedatoms(file, split, atoms, rank);
  const auto withhydrogens = hydrogensbehind(file, split, atoms, sorted, parent);
  return residueswhole(file, atoms, withhydrogens);
}

std::vector<int32_t> writtenatoms(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> order) {
  const auto atoms = unitatoms(file, split);
  std::vector<int32_t> written;
  for (const int32_t u : order) {
    const std::span<const int32_t> ofunit = atoms[static_cast<size_t>(u)];
    written.insert(written.end(), ofunit.begin(), ofunit.end());
  }
  return written;
}
