// The atoms other than hydrogen first (given names, then numbers after the reference's for the
// rest, a letter for each alternative of a disorder site among those), then the hydrogens by
// their parents' numbers in the scopes the new names make, then one look for names met twice.
#include "names/likenaming.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "names/scopes.hpp"

namespace {

constexpr size_t kLongestName = 4;
constexpr int32_t kLetters = 26;

std::string uppercased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

float squareddistance(const NamingAtom& a, const NamingAtom& b) {
  float sum = 0.0f;
  for (size_t k = 0; k < 3; ++k) sum += (a.position[k] - b.position[k]) * (a.position[k] - b.position[k]);
  return sum;
}

class LikeNamer {
 public:
  LikeNamer(std::span<const NamingAtom> atoms, const LikeNames& like)
      : atoms_(atoms), like_(like), names_(atoms.size()) {}

  Naming run() {
    gatherparts();
    for (size_t a = 0; a < atoms_.size(); ++a) {
      if (!atoms_[a].hydrogen) nameheavy(a);
    }
    namehydrogens();
    refusetwice();
    Naming naming;
    naming.names = std::move(names_);
    return naming;
  }

 private:
  bool given(size_t a) const { return !like_.given.empty() && !like_.given[a].empty(); }

  // The parts of each disorder site among the atoms that are numbered here, as first written.
  void gatherparts() {
    for (size_t a = 0; a < atoms_.size(); ++a) {
      const NamingAtom& atom = atoms_[a];
      if (atom.hydrogen || atom.site < 0 || given(a)) continue;
      auto& parts = partsof_[atom.site];
      if (std::find(parts.begin(), parts.end(), atom.part) == parts.end()) parts.push_back(atom.part);
    }
  }

  int32_t nextnumber(size_t a) {
    const std::string element = uppercased(atoms_[a].element);
    auto [at, added] = counters_.try_emplace(element, 0);
    if (added) {
      const auto found = like_.highest.find(element);
      if (found != like_.highest.end()) at->second = found->second;
    }
    return ++at->second;
  }

  void nameheavy(size_t a) {
    if (given(a)) {
      names_[a] = std::string(like_.given[a]);
      return;
    }
    const NamingAtom& atom = atoms_[a];
    const auto parts = partsof_.find(atom.site);
    if (parts == partsof_.end() || parts->second.size() < 2) {
      make(a, nextnumber(a), 0);
      return;
    }
    const auto r = static_cast<int32_t>(std::find(parts->second.begin(), parts->second.end(), atom.part) - parts->second.begin());
    if (r >= kLetters) refuse(a, "more than 26 alternatives in one disorder site: the letters A to Z do not reach");
    std::vector<size_t>& first = firstpart_[atom.site];
    const int32_t counterpart = r == 0 ? -1 : nearestfree(a, first, r);
    if (r == 0) first.push_back(a);
    make(a, counterpart < 0 ? nextnumber(a) : numbers_.at(static_cast<size_t>(counterpart)), static_cast<char>('A' + r));
  }

  // The nearest atom of the site's first alternative of the same element that no atom of
  // alternative r has taken yet; -1 for none.
  int32_t nearestfree(size_t a, const std::vector<size_t>& first, int32_t r) {
    int32_t best = -1;
    float nearest = 0.0f;
    for (const size_t c : first) {
      if (atoms_[c].element != atoms_[a].element || taken_.contains({c, r})) continue;
      const float d = squareddistance(atoms_[a], atoms_[c]);
      if (best < 0 || d < nearest) best = static_cast<int32_t>(c), nearest = d;
    }
    if (best >= 0) taken_.insert({static_cast<size_t>(best), r});
    return best;
  }

  void make(size_t a, int32_t number, char letter) {
    numbers_[a] = number;
    std::string name(atoms_[a].element);
    name += std::to_string(number);
    if (letter != 0) name += letter;
    if (name.size() > kLongestName) {
      refuse(a, std::string(atoms_[a].name) + " would be " + name + ", which passes 4 characters");
    }
    names_[a] = std::move(name);
  }

  // By residue: the scope its hydrogens count in, as --rename counts them, but from the new
  // names of the atoms other than hydrogen.
  std::map<int32_t, int32_t> hydrogenscopes() const {
    std::vector<std::string> upper;
    std::vector<NamingAtom> heavy;
    for (size_t a = 0; a < atoms_.size(); ++a) {
      if (!atoms_[a].hydrogen) upper.push_back(uppercased(names_[a]));
    }
    size_t next = 0;
    for (size_t a = 0; a < atoms_.size(); ++a) {
      if (atoms_[a].hydrogen) continue;
      heavy.push_back(atoms_[a]);
      heavy.back().name = upper[next++];
    }
    const NameScopes scopes = namescopes(heavy);
    std::map<int32_t, int32_t> scopeof;
    for (size_t a = 0; a < heavy.size(); ++a) scopeof.emplace(heavy[a].residue, scopes.scopeof[a]);
    return scopeof;
  }

  // A hydrogen with a given name keeps it; the others take their parent's number and letters
  // A, B, C ... that no hydrogen of the residue carries already.
  void namehydrogens() {
    const std::map<int32_t, int32_t> scopeof = hydrogenscopes();
    std::map<std::pair<int32_t, int32_t>, std::vector<size_t>> bynumber;  // scope, number: hydrogens
    std::vector<std::pair<size_t, int32_t>> parentless;                    // hydrogen, scope
    std::map<int32_t, int32_t> highest;  // scope: the highest number of a hydrogen's name
    for (size_t a = 0; a < atoms_.size(); ++a) {
      if (!atoms_[a].hydrogen) continue;
      const auto scope = scopeof.find(atoms_[a].residue);
      const int32_t s = scope == scopeof.end() ? 0 : scope->second;
      if (given(a)) {
        names_[a] = std::string(like_.given[a]);
        givenhydrogens_.insert({atoms_[a].residue, uppercased(names_[a])});
        highest[s] = std::max(highest[s], namenumber(names_[a]));
        continue;
      }
      const int32_t parent = atoms_[a].parent;
      const int32_t number = parent < 0 || atoms_[static_cast<size_t>(parent)].hydrogen ? 0 : namenumber(names_[static_cast<size_t>(parent)]);
      if (number > 0) {
        bynumber[{s, number}].push_back(a);
      } else {
        parentless.emplace_back(a, s);
      }
    }
    for (const auto& [key, hydrogens] : bynumber) {
      highest[key.first] = std::max(highest[key.first], key.second);
      char letter = 'A';
      for (const size_t h : hydrogens) {
        const std::string plain = uppercased(atoms_[h].element) + std::to_string(key.second);
        if (hydrogens.size() == 1 && !givenhydrogens_.contains({atoms_[h].residue, plain})) {
          make(h, key.second, 0);
          continue;
        }
        while (letter <= 'Z' && givenhydrogens_.contains({atoms_[h].residue, plain + letter})) ++letter;
        if (letter > 'Z') refuse(h, "more than 26 hydrogens on atoms numbered " + std::to_string(key.second) + ": the letters A to Z do not reach");
        make(h, key.second, letter++);
      }
    }
    for (const auto& [h, scope] : parentless) make(h, ++highest[scope], 0);
  }

  void refusetwice() const {
    std::map<std::pair<int32_t, std::string>, size_t> named;  // residue, upper-cased name: atom
    for (size_t a = 0; a < atoms_.size(); ++a) {
      const auto [at, added] = named.try_emplace({atoms_[a].residue, uppercased(names_[a])}, a);
      if (added) continue;
      refuse(a, std::string(atoms_[at->second].name) + " and " + std::string(atoms_[a].name) + " would both be named " +
                    names_[a] + " in residue " + std::to_string(atoms_[a].residue));
    }
  }

  [[noreturn]] static void refuse(size_t a, const std::string& what) { throw NamingRefused{static_cast<int32_t>(a), what}; }

  std::span<const NamingAtom> atoms_;
  const LikeNames& like_;
  std::vector<std::string> names_;
  std::map<size_t, int32_t> numbers_;  // by atom numbered here: its number
  std::map<std::string, int32_t> counters_;  // element, upper-cased: the last number given
  std::map<int32_t, std::vector<int32_t>> partsof_;
  std::map<int32_t, std::vector<size_t>> firstpart_;
  std::set<std::pair<size_t, int32_t>> taken_;  // counterpart, alternative
  std::set<std::pair<int32_t, std::string>> givenhydrogens_;  // residue, upper-cased name: given to a hydrogen
};

}  // namespace

int32_t namenumber(std::string_view name) {
  size_t i = 0;
  while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i])) != 0) ++i;
  int32_t number = 0;
  for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) != 0 && number < 100000; ++i) {
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

Naming namelike(std::span<const NamingAtom> atoms, const LikeNames& like) { return LikeNamer(atoms, like).run(); }
