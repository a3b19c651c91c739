// Every figure reads the atoms (not Q-peaks) in the order the file lists them.
#include "quality/orderquality.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "order/disorder.hpp"
#include "order/hydrogenparents.hpp"
#include "keep/keepreader.hpp"
#include "keep/ordermodel.hpp"
#include "keep/units.hpp"
#include "model/inputerror.hpp"
#include "model/joinedsets.hpp"
#include "sort/branches.hpp"
#include "sort/rings.hpp"

namespace {

constexpr int32_t kLargestCountedRing = 6;
constexpr int32_t kSmallestCountedRing = 5;

// A set of positions that stand together.
bool together(std::vector<int32_t> positions) {
  if (positions.empty()) return true;
  const auto [low, high] = std::minmax_element(positions.begin(), positions.end());
  return *high - *low + 1 == static_cast<int32_t>(positions.size());
}

// By model atom: 1 when held in input order by an instruction, as the sort reports it; 2 for
// a hydrogen that moves with an atom other than hydrogen of its unit (riding, or its U tied).
std::vector<uint8_t> heldatoms(const KeepFile& file, const OrderModel& model) {
  std::vector<uint8_t> held(model.atoms.size(), 0);
  UnitSplit split;
  try {
    split = findunits(file);
  } catch (const InputError&) {
    return held;  // a file the sort refuses holds nothing
  }
  std::vector<std::vector<int32_t>> ofunit(split.units.size());
  for (size_t a = 0; a < file.atoms.size(); ++a) {
    if (split.unitofatom[a] >= 0 && model.indexof[a] >= 0) ofunit[static_cast<size_t>(split.unitofatom[a])].push_back(model.indexof[a]);
  }
  for (size_t u = 0; u < ofunit.size(); ++u) {
    const auto heavy = std::count_if(ofunit[u].begin(), ofunit[u].end(),
                                     [&](int32_t a) { return !model.atoms[static_cast<size_t>(a)].hydrogen; });
    for (const int32_t a : ofunit[u]) {
      if (heavy >= 1 && model.atoms[static_cast<size_t>(a)].hydrogen) held[static_cast<size_t>(a)] = 2;
    }
    if ((split.heldby[u] < 0 && !split.units[u].pinned) || heavy < 2) continue;
    for (const int32_t a : ofunit[u]) held[static_cast<size_t>(a)] = 1;
  }
  return held;
}

class Measure {
 public:
  Measure(const OrderModel& model, std::vector<uint8_t> held)
      : model_(model), held_(std::move(held)), position_(model.atoms.size()) {
    // The model numbers the atoms its own way; the file's order is that of fileatom.
    std::vector<int32_t> byfile(model.atoms.size());
    for (size_t a = 0; a < byfile.size(); ++a) byfile[a] = static_cast<int32_t>(a);
    std::sort(byfile.begin(), byfile.end(), [&](int32_t a, int32_t b) { return atom(a).fileatom < atom(b).fileatom; });
    for (size_t p = 0; p < byfile.size(); ++p) position_[static_cast<size_t>(byfile[p])] = static_cast<int32_t>(p);
    listed_ = std::move(byfile);
  }

  OrderQuality figures() const {
    OrderQuality q;
    q.atoms = static_cast<int32_t>(model_.atoms.size());
    fragments(q);
    hydrogens(q);
    sites(q);
    parts(q);
    residues(q);
    return q;
  }

 private:
  const OrderAtom& atom(int32_t a) const { return model_.atoms[static_cast<size_t>(a)]; }
  int32_t at(int32_t a) const { return position_[static_cast<size_t>(a)]; }
  bool held(int32_t a) const { return held_[static_cast<size_t>(a)] == 1; }
  bool tied(int32_t a) const { return held_[static_cast<size_t>(a)] != 0; }
  bool anyheld(const std::vector<int32_t>& atoms) const {
    return std::any_of(atoms.begin(), atoms.end(), [&](int32_t a) { return held(a); });
  }
  // A fault of an item that holds held atoms is counted apart.
  void fault(bool isheld, int32_t& count, int32_t& heldcount) const { ++(isheld ? heldcount : count); }

  void fragments(OrderQuality& q) const {
    JoinedSets joined(model_.atoms.size());
    for (int32_t a = 0; a < model_.bonds.size(); ++a) {
      for (const int32_t b : model_.bonds.partners(a)) joined.join(a, b);
    }
    std::map<int32_t, std::vector<int32_t>> members;  // in the file's order
    for (const int32_t a : listed_) members[joined.find(a)].push_back(a);
    std::vector<uint8_t> heavy(model_.atoms.size());
    for (size_t a = 0; a < heavy.size(); ++a) heavy[a] = !model_.atoms[a].hydrogen && !model_.atoms[a].metal ? 1 : 0;
    const SmallRings rings(model_.bonds, heavy, branchsizes(model_.bonds, heavy), kLargestCountedRing);
    std::vector<int32_t> inlist(model_.atoms.size(), -1);  // position among its fragment's heavy atoms
    for (const auto& [root, atoms] : members) {
      ++q.fragments;
      std::vector<int32_t> positions;
      std::vector<int32_t> nonhydrogen;
      for (const int32_t a : atoms) {
        positions.push_back(at(a));
        if (!atom(a).hydrogen) nonhydrogen.push_back(a);
      }
      if (!together(positions)) fault(anyheld(atoms), q.fragmentssplit, q.fragmentsheld);
      for (size_t i = 0; i < nonhydrogen.size(); ++i) {
        inlist[static_cast<size_t>(nonhydrogen[i])] = static_cast<int32_t>(i);
        if (i == 0) continue;
        ++q.neighbours;
        if (model_.bonds.bonded(nonhydrogen[i - 1], nonhydrogen[i])) ++q.neighboursbonded;
      }
    }
    for (int32_t r = 0; r < rings.count(); ++r) {
      const std::span<const int32_t> ring = rings.ring(r);
      const auto size = static_cast<int32_t>(ring.size());
      if (size < kSmallestCountedRing) continue;
      ++q.rings;
      if (insequence(ring, inlist)) ++q.ringsinsequence;
    }
  }

  // Written one after the other, each bonded to the one before: round the ring.
  bool insequence(std::span<const int32_t> ring, const std::vector<int32_t>& inlist) const {
    std::vector<int32_t> written(ring.begin(), ring.end());
    std::sort(written.begin(), written.end(), [&](int32_t a, int32_t b) { return at(a) < at(b); });
    for (size_t i = 1; i < written.size(); ++i) {
      if (inlist[static_cast<size_t>(written[i])] != inlist[static_cast<size_t>(written[i - 1])] + 1) return false;
      if (!model_.bonds.bonded(written[i - 1], written[i])) return false;
    }
    return true;
  }

  void hydrogens(OrderQuality& q) const {
    const std::vector<int32_t> parent = hydrogenparents(model_);
    for (size_t p = 0; p < listed_.size(); ++p) {
      const int32_t h = listed_[p];
      if (parent[static_cast<size_t>(h)] < 0) continue;
      ++q.hydrogens;
      size_t before = p;
      while (before > 0 && atom(listed_[before - 1]).hydrogen) --before;
      if (before == 0 || listed_[before - 1] != parent[static_cast<size_t>(h)]) {
        fault(tied(h) || held(parent[static_cast<size_t>(h)]), q.hydrogensaway, q.hydrogensheld);
      }
    }
  }

  // Positions among the atoms other than hydrogen, where disorder sites are judged.
  void sites(OrderQuality& q) const {
    std::vector<int32_t> heavyat(model_.atoms.size(), -1);
    int32_t next = 0;
    for (const int32_t a : listed_) {
      if (!atom(a).hydrogen) heavyat[static_cast<size_t>(a)] = next++;
    }
    const DisorderSites found = disordersites(model_);
    for (const auto& site : found.sites) {
      ++q.sites;
      std::vector<int32_t> all;
      std::vector<int32_t> members;
      bool whole = true;
      for (const auto& block : site) {
        std::vector<int32_t> positions;
        for (const int32_t a : block) positions.push_back(heavyat[static_cast<size_t>(a)]);
        members.insert(members.end(), block.begin(), block.end());
        whole = whole && together(positions);
        all.insert(all.end(), positions.begin(), positions.end());
      }
      if (!whole || !together(all)) fault(anyheld(members), q.sitessplit, q.sitesheld);
    }
  }

  void parts(OrderQuality& q) const {
    for (size_t p = 1; p < listed_.size(); ++p) {
      if (atom(listed_[p]).part != atom(listed_[p - 1]).part) ++q.partswitches;
    }
  }

  void residues(OrderQuality& q) const {
    std::map<int32_t, std::vector<int32_t>> members;
    for (const int32_t a : listed_) {
      if (atom(a).residue != 0) members[atom(a).residue].push_back(a);
    }
    for (const auto& [residue, atoms] : members) {
      ++q.residues;
      std::vector<int32_t> positions;
      for (const int32_t a : atoms) positions.push_back(at(a));
      if (!together(positions)) fault(anyheld(atoms), q.residuessplit, q.residuesheld);
    }
  }

  const OrderModel& model_;
  std::vector<uint8_t> held_;
  std::vector<int32_t> position_;  // by model atom: its place in the file
  std::vector<int32_t> listed_;    // model atoms in the file's order
};

std::string line(const char* what, int32_t count) { return "  " + std::string(what) + ": " + std::to_string(count) + "\n"; }

std::string line(const char* what, int32_t count, int32_t of, int32_t held = 0) {
  std::string text = "  " + std::string(what) + ": " + std::to_string(count) + " of " + std::to_string(of);
  if (held > 0) text += " (and " + std::to_string(held) + " holding atoms held in input order)";
  return text + "\n";
}

}  // namespace

OrderQuality orderquality(std::string_view text) {
  const KeepFile file = readkeep(text);
  const OrderModel model = ordermodel(file);
  return Measure(model, heldatoms(file, model)).figures();
}

std::string qualityreport(const OrderQuality& q) {
  std::string text;
  text += line("fragments not contiguous", q.fragmentssplit, q.fragments, q.fragmentsheld);
  text += line("hydrogens not right after their parent", q.hydrogensaway, q.hydrogens, q.hydrogensheld);
  text += line("disorder sites not written as consecutive blocks", q.sitessplit, q.sites, q.sitesheld);
  text += line("PART switches", q.partswitches);
  text += line("residues split", q.residuessplit, q.residues, q.residuesheld);
  text += line("consecutive non-hydrogen atoms of a fragment bonded", q.neighboursbonded, q.neighbours);
  text += line("5- and 6-rings written in sequence", q.ringsinsequence, q.rings);
  return text;
}
