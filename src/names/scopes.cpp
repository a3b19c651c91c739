// Residues that repeat names are told from the names themselves: class restraints need it.
#include "names/scopes.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The residues other than 0 that share a name with another residue.
std::set<int32_t> repeating(std::span<const NamingAtom> atoms) {
  struct Seen {
    int32_t residue = 0;     // the first residue the name stands in
    bool several = false;  // it stands in another one too
  };
  std::unordered_map<std::string_view, Seen> seen;
  seen.reserve(atoms.size());
  for (const NamingAtom& atom : atoms) {
    const auto [at, added] = seen.try_emplace(atom.name, Seen{atom.residue, false});
    if (!added && at->second.residue != atom.residue) at->second.several = true;
  }
  std::set<int32_t> found;
  int32_t last = 0;  // atoms of one residue come together: each is inserted once a run
  for (const NamingAtom& atom : atoms) {
    if (atom.residue == 0 || atom.residue == last || !seen[atom.name].several) continue;
    found.insert(atom.residue);
    last = atom.residue;
  }
  return found;
}

}  // namespace

NameScopes namescopes(std::span<const NamingAtom> atoms) {
  const std::set<int32_t> own = repeating(atoms);
  std::map<int32_t, int32_t> scope;                  // residue: its scope
  std::map<std::string_view, int32_t> lowest;        // class: its lowest residue of its own
  std::vector<std::pair<int32_t, std::string_view>> classes;  // residue and class, once a run
  for (const NamingAtom& atom : atoms) {
    if (!own.contains(atom.residue) || (!classes.empty() && classes.back().first == atom.residue)) continue;
    classes.emplace_back(atom.residue, atom.residueclass);
    scope.try_emplace(atom.residue, 0);
    if (atom.residueclass.empty()) continue;
    auto [at, added] = lowest.try_emplace(atom.residueclass, atom.residue);
    if (!added && atom.residue < at->second) at->second = atom.residue;
  }
  int32_t next = 1;
  for (auto& [residue, number] : scope) number = next++;
  NameScopes scopes{std::vector<int32_t>(atoms.size(), 0), std::vector<int32_t>(atoms.size(), -1)};
  for (size_t a = 0; a < atoms.size(); ++a) {
    const NamingAtom& atom = atoms[a];
    if (a > 0 && atoms[a - 1].residue == atom.residue) {  // as the atom before
      scopes.scopeof[a] = scopes.scopeof[a - 1];
      scopes.leaderof[a] = scopes.leaderof[a - 1];
      continue;
    }
    const auto found = scope.find(atom.residue);
    if (found == scope.end()) continue;
    scopes.scopeof[a] = found->second;
    if (atom.residueclass.empty()) continue;
    const int32_t leader = lowest[atom.residueclass];
    if (leader != atom.residue) scopes.leaderof[a] = leader;
  }
  return scopes;
}
