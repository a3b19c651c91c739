// Numbers first for the atoms other than hydrogen (the class's lowest residues and the rest,
// then the residues that follow a class), then the hydrogens from their parents' numbers, then
// the names made and measured.
#include "names/naming.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "names/scopes.hpp"

namespace {

constexpr size_t kLongestName = 4;
constexpr int32_t kLetters = 26;

float squareddistance(const NamingAtom& a, const NamingAtom& b) {
  float sum = 0.0f;
  for (size_t k = 0; k < 3; ++k) sum += (a.position[k] - b.position[k]) * (a.position[k] - b.position[k]);
  return sum;
}

struct Label {
  int32_t number = 0;  // 0: not yet named
  char letter = 0;     // 0: none
};

class Namer {
 public:
  explicit Namer(std::span<const NamingAtom> atoms)
      : atoms_(atoms), scopes_(namescopes(atoms)), labels_(atoms.size()) {
    std::vector<size_t>* members = nullptr;  // of the residue of the atom before
    elementof_.reserve(atoms.size());
    for (size_t a = 0; a < atoms.size(); ++a) {
      const NamingAtom& atom = atoms[a];
      if (a == 0 || atoms[a - 1].residue != atom.residue) members = &members_[atom.residue];
      members->push_back(a);
      const bool sameelement = a > 0 && atoms[a - 1].element == atom.element;
      elementof_.push_back(sameelement ? elementof_.back()
                                       : elementids_.try_emplace(atom.element, static_cast<int32_t>(elementids_.size())).first->second);
      if (atom.hydrogen || atom.site < 0) continue;
      auto& parts = partsof_[{atom.site, scopes_.scopeof[a]}];
      if (std::find(parts.begin(), parts.end(), atom.part) == parts.end()) parts.push_back(atom.part);
    }
  }

  Naming run() {
    for (size_t a = 0; a < atoms_.size(); ++a) {
      if (!atom(a).hydrogen && !follows(a)) numberheavy(a);
    }
    followclasses(false);
    namehydrogens();
    followclasses(true);
    Naming naming;
    for (size_t a = 0; a < atoms_.size(); ++a) naming.names.push_back(made(a));
    naming.notes = std::move(notes_);
    return naming;
  }

 private:
  const NamingAtom& atom(size_t a) const { return atoms_[a]; }
  bool follows(size_t a) const { return scopes_.leaderof[a] >= 0; }
  int32_t scope(size_t a) const { return scopes_.scopeof[a]; }
  // The residue a refusal speaks of: the whole file's scope counts as residue 0.
  int32_t scoperesidue(size_t a) const { return scope(a) == 0 ? 0 : atom(a).residue; }

  // Its alternative in a site of two or more parts: 0 for the letter A, 1 for B, ...; -1 for none
  int32_t rank(size_t a) const {
    if (atom(a).hydrogen || atom(a).site < 0) return -1;
    const auto& parts = partsof_.at({atom(a).site, scope(a)});
    if (parts.size() < 2) return -1;
    return static_cast<int32_t>(std::find(parts.begin(), parts.end(), atom(a).part) - parts.begin());
  }

  int32_t nextnumber(size_t a) { return ++counters_[{scope(a), elementof_[a]}]; }

  void numberheavy(size_t a) {
    const int32_t r = rank(a);
    if (r < 0) {
      labels_[a].number = nextnumber(a);
      return;
    }
    if (r >= kLetters) refuse(a, "more than 26 alternatives in one disorder site: the letters A to Z do not reach");
    labels_[a].letter = static_cast<char>('A' + r);
    auto& first = firstpart_[{atom(a).site, scope(a)}];
    if (r == 0) {
      labels_[a].number = nextnumber(a);
      first.push_back(static_cast<int32_t>(a));
      return;
    }
    const int32_t counterpart = nearestfree(a, first, r);
    labels_[a].number = counterpart < 0 ? nextnumber(a) : labels_[static_cast<size_t>(counterpart)].number;
  }

  // The nearest atom of the site's first alternative of the same element that no
  // atom of this alternative has taken yet; -1 when there is none.
  int32_t nearestfree(size_t a, const std::vector<int32_t>& first, int32_t r) {
    int32_t best = -1;
    float nearest = 0.0f;
    for (const int32_t c : first) {
      const NamingAtom& other = atom(static_cast<size_t>(c));
      if (other.element != atom(a).element || taken_.contains({c, r})) continue;
      const float d = squareddistance(atom(a), other);
      if (best < 0 || d < nearest) best = c, nearest = d;
    }
    if (best >= 0) taken_.insert({best, r});
    return best;
  }

  void namehydrogens() {
    std::map<std::pair<int32_t, int32_t>, std::vector<size_t>> bynumber;  // scope, number: hydrogens
    std::vector<size_t> parentless;
    for (size_t a = 0; a < atoms_.size(); ++a) {
      if (!atom(a).hydrogen || follows(a)) continue;
      const int32_t parent = atom(a).parent;
      if (parent >= 0 && labels_[static_cast<size_t>(parent)].number > 0) {
        bynumber[{scope(a), labels_[static_cast<size_t>(parent)].number}].push_back(a);
      } else {
        parentless.push_back(a);
      }
    }
    std::map<int32_t, int32_t> highest;  // scope: the highest number of a hydrogen's name
    for (const auto& [key, hydrogens] : bynumber) {
      letter(hydrogens, key.second, {});
      highest[key.first] = std::max(highest[key.first], key.second);
    }
    for (const size_t a : parentless) labels_[a].number = ++highest[scope(a)];
  }

  // The hydrogens on one number: A, B, C ... in written order, skipping letters taken; none
  // when one hydrogen alone carries the number.
  void letter(const std::vector<size_t>& hydrogens, int32_t number, const std::set<char>& taken) {
    char next = 'A';
    for (const size_t h : hydrogens) {
      labels_[h].number = number;
      if (hydrogens.size() == 1 && taken.empty()) continue;
      while (taken.contains(next)) ++next;
      if (next > 'Z') refuse(h, "more than 26 hydrogens on atoms numbered " + std::to_string(number) +
                                    " in residue " + std::to_string(scoperesidue(h)) + ": the letters A to Z do not reach");
      labels_[h].letter = next++;
    }
  }

  // The atoms of the residues that follow their class's lowest residue: the lowest's names for
  // the atoms it has too (by name, element and, for a hydrogen, its parent's name), numbers
  // after the class's highest for the others.
  void followclasses(bool hydrogens) {
    std::vector<size_t> members;  // of one residue, of this kind
    for (const auto& [residue, all] : members_) {
      if (!follows(all.front())) continue;
      members.clear();
      for (const size_t a : all) {
        if (atom(a).hydrogen == hydrogens) members.push_back(a);
      }
      if (members.empty()) continue;
      const int32_t leader = scopes_.leaderof[members.front()];
      const std::vector<size_t> extra = takeleaders(members, leadernames(leader));
      if (hydrogens) {
        hydrogensbeyond(extra, residue);
      } else {
        heavybeyond(extra, leader);
      }
      if (!extra.empty()) note(residue, leader, extra.size());
    }
  }

  // The atoms of a class's lowest residue by name, gathered once.
  const std::map<std::string_view, size_t>& leadernames(int32_t leader) {
    auto [at, added] = leadernames_.try_emplace(leader);
    if (added) {
      for (const size_t a : members_[leader]) at->second.emplace(atom(a).name, a);
    }
    return at->second;
  }

  std::string_view parentname(size_t a) const {
    return atom(a).parent < 0 ? std::string_view() : atom(static_cast<size_t>(atom(a).parent)).name;
  }

  // Gives each atom the label of the leader's atom of its name; returns those without one.
  std::vector<size_t> takeleaders(const std::vector<size_t>& members, const std::map<std::string_view, size_t>& byname) {
    std::vector<size_t> extra;
    for (const size_t a : members) {
      const auto found = byname.find(atom(a).name);
      const bool alike = found != byname.end() && atom(found->second).element == atom(a).element &&
                         atom(found->second).hydrogen == atom(a).hydrogen &&
                         (!atom(a).hydrogen || parentname(found->second) == parentname(a));
      if (alike) {
        labels_[a] = labels_[found->second];
      } else {
        extra.push_back(a);
      }
    }
    return extra;
  }

  void heavybeyond(const std::vector<size_t>& extra, int32_t leader) {
    if (extra.empty()) return;
    std::map<std::string_view, int32_t> counter;  // element: the last number given
    for (const size_t a : members_[leader]) {
      if (atom(a).hydrogen) continue;
      counter[atom(a).element] = std::max(counter[atom(a).element], labels_[a].number);
    }
    for (const size_t a : extra) {
      labels_[a].number = ++counter[atom(a).element];
      const int32_t r = rank(a);
      if (r >= 0 && r < kLetters) labels_[a].letter = static_cast<char>('A' + r);
    }
  }

  void hydrogensbeyond(const std::vector<size_t>& extra, int32_t residue) {
    if (extra.empty()) return;
    std::map<int32_t, std::set<char>> taken;  // number: the letters the residue's hydrogens use
    int32_t highest = 0;
    for (const size_t a : members_[residue]) {
      if (!atom(a).hydrogen || labels_[a].number == 0) continue;
      taken[labels_[a].number].insert(labels_[a].letter == 0 ? '@' : labels_[a].letter);
      highest = std::max(highest, labels_[a].number);
    }
    std::map<int32_t, std::vector<size_t>> bynumber;
    std::vector<size_t> parentless;
    for (const size_t a : extra) {
      const int32_t parent = atom(a).parent;
      if (parent >= 0 && labels_[static_cast<size_t>(parent)].number > 0) {
        bynumber[labels_[static_cast<size_t>(parent)].number].push_back(a);
      } else {
        parentless.push_back(a);
      }
    }
    for (const auto& [number, hydrogens] : bynumber) {
      letter(hydrogens, number, taken[number]);
      highest = std::max(highest, number);
    }
    for (const size_t a : parentless) labels_[a].number = ++highest;
  }

  void note(int32_t residue, int32_t leader, size_t count) {
    const std::string text = "residue " + std::to_string(residue) + " is not named wholly like residue " +
                             std::to_string(leader) + " of its class: " + std::to_string(count) +
                             (count == 1 ? " atom" : " atoms") + " not in residue " + std::to_string(leader) +
                             " numbered after the class's names";
    if (std::find(notes_.begin(), notes_.end(), text) == notes_.end()) notes_.push_back(text);
  }

  std::string made(size_t a) const {
    const Label& label = labels_[a];
    std::string name(atom(a).element);
    name += std::to_string(label.number);
    if (label.letter != 0) name += label.letter;
    if (name.size() > kLongestName) refuse(a, toolong(a, name));
    return name;
  }

  // Which count passed the names' four characters.
  std::string toolong(size_t a, const std::string& name) const {
    const bool lettered = labels_[a].letter != 0;
    const int32_t parent = atom(a).parent;
    const std::string element(atom(a).hydrogen && parent >= 0 ? atom(static_cast<size_t>(parent)).element : atom(a).element);
    const size_t room = kLongestName - std::min(kLongestName, atom(a).element.size() + (lettered ? 1 : 0));
    std::string most = room == 0 ? "0" : std::string(room, '9');
    std::string what = "more than " + most + " " + element + " atoms";
    if (atom(a).hydrogen) {
      what += parent >= 0 ? " with hydrogens" : std::string();
      if (parent < 0) what = "more than " + most + " hydrogen names";
    } else if (lettered) {
      what += " in disorder sites";
    }
    return what + " in residue " + std::to_string(scoperesidue(a)) + ": their " + (atom(a).hydrogen ? "hydrogen " : "") +
           "names would pass 4 characters (" + std::string(atom(a).name) + " would be " + name +
           "); residues (RESI) number from 1 each";
  }

  [[noreturn]] static void refuse(size_t a, const std::string& what) {
    throw NamingRefused{static_cast<int32_t>(a), what};
  }

  std::span<const NamingAtom> atoms_;
  NameScopes scopes_;
  std::vector<Label> labels_;
  // By site and scope: its parts as first written, and its first alternative's atoms numbered.
  // Alternatives in residues of their own are told apart by their residues, not by letters.
  std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> partsof_;
  std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> firstpart_;
  std::set<std::pair<int32_t, int32_t>> taken_;        // counterpart, alternative
  std::map<std::string_view, int32_t> elementids_;  // element: a number of its own
  std::vector<int32_t> elementof_;             // by atom: its element's number
  std::map<std::pair<int32_t, int32_t>, int32_t> counters_;  // scope, element: the last number
  std::vector<std::string> notes_;
  std::map<int32_t, std::vector<size_t>> members_;  // residue: its atoms in written order
  std::map<int32_t, std::map<std::string_view, size_t>> leadernames_;
};

}  // namespace

Naming nameatoms(std::span<const NamingAtom> atoms) { return Namer(atoms).run(); }
