// Residues that repeat names are told from the names themselves: class restraints need it.
#include "names/scopes.hpp"

#include <cctype>
#include <map>
#include <set>
#include <string>

namespace {

std::string upper(const std::string& text) {
  std::string made = text;
  for (char& c : made) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return made;
}

// The residues other than 0 that share a name with another residue.
std::set<int32_t> repeating(std::span<const NamingAtom> atoms) {
  std::map<std::string, std::set<int32_t>> residuesof;
  for (const NamingAtom& atom : atoms) residuesof[upper(atom.name)].insert(atom.residue);
  std::set<int32_t> found;
  for (const NamingAtom& atom : atoms) {
    if (atom.residue != 0 && residuesof[upper(atom.name)].size() > 1) found.insert(atom.residue);
  }
  return found;
}

}  // namespace

NameScopes namescopes(std::span<const NamingAtom> atoms) {
  const std::set<int32_t> own = repeating(atoms);
  std::map<int32_t, int32_t> scope;             // residue: its scope
  std::map<std::string, int32_t> lowest;        // class: its lowest residue of its own
  for (const NamingAtom& atom : atoms) {
    if (!own.contains(atom.residue)) continue;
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
    const auto found = scope.find(atom.residue);
    if (found == scope.end()) continue;
    scopes.scopeof[a] = found->second;
    if (atom.residueclass.empty()) continue;
    const int32_t leader = lowest[atom.residueclass];
    if (leader != atom.residue) scopes.leaderof[a] = leader;
  }
  return scopes;
}
