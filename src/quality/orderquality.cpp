// Every figure reads the atoms (not Q-peaks) in the order the file lists them.
#include "quality/orderquality.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "keep/disorder.hpp"
#include "keep/hydrogenparents.hpp"
#include "keep/keepreader.hpp"
#include "keep/ordermodel.hpp"
#include "model/joinedsets.hpp"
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

class Measure {
 public:
  explicit Measure(const OrderModel& model) : model_(model), position_(model.atoms.size()) {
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

  void fragments(OrderQuality& q) const {
    JoinedSets joined(model_.atoms.size());
    for (int32_t a = 0; a < model_.bonds.size(); ++a) {
      for (const int32_t b : model_.bonds.partners(a)) joined.join(a, b);
    }
    std::map<int32_t, std::vector<int32_t>> members;  // in the file's order
    for (const int32_t a : listed_) members[joined.find(a)].push_back(a);
    std::vector<uint8_t> heavy(model_.atoms.size());
    for (size_t a = 0; a < heavy.size(); ++a) heavy[a] = !model_.atoms[a].hydrogen && !model_.atoms[a].metal ? 1 : 0;
    const SmallRings rings(model_.bonds, heavy, kLargestCountedRing);
    std::vector<int32_t> inlist(model_.atoms.size(), -1);  // position among its fragment's heavy atoms
    for (const auto& [root, atoms] : members) {
      ++q.fragments;
      std::vector<int32_t> positions;
      std::vector<int32_t> nonhydrogen;
      for (const int32_t a : atoms) {
        positions.push_back(at(a));
        if (!atom(a).hydrogen) nonhydrogen.push_back(a);
      }
      if (!together(positions)) ++q.fragmentssplit;
      for (size_t i = 0; i < nonhydrogen.size(); ++i) {
        inlist[static_cast<size_t>(nonhydrogen[i])] = static_cast<int32_t>(i);
        if (i == 0) continue;
        ++q.neighbours;
        if (model_.bonds.bonded(nonhydrogen[i - 1], nonhydrogen[i])) ++q.neighboursbonded;
      }
    }
    for (const auto& ring : rings.rings()) {
      const auto size = static_cast<int32_t>(ring.size());
      if (size < kSmallestCountedRing) continue;
      ++q.rings;
      if (insequence(ring, inlist)) ++q.ringsinsequence;
    }
  }

  // Written one after the other, each bonded to the one before: round the ring.
  bool insequence(const std::vector<int32_t>& ring, const std::vector<int32_t>& inlist) const {
    std::vector<int32_t> written = ring;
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
      if (before == 0 || listed_[before - 1] != parent[static_cast<size_t>(h)]) ++q.hydrogensaway;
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
      bool whole = true;
      for (const auto& block : site) {
        std::vector<int32_t> positions;
        for (const int32_t a : block) positions.push_back(heavyat[static_cast<size_t>(a)]);
        whole = whole && together(positions);
        all.insert(all.end(), positions.begin(), positions.end());
      }
      if (!whole || !together(all)) ++q.sitessplit;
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
      if (atom(a).residue != 0) members[atom(a).residue].push_back(at(a));
    }
    for (const auto& [residue, positions] : members) {
      ++q.residues;
      if (!together(positions)) ++q.residuessplit;
    }
  }

  const OrderModel& model_;
  std::vector<int32_t> position_;  // by model atom: its place in the file
  std::vector<int32_t> listed_;    // model atoms in the file's order
};

std::string line(const char* what, int32_t count) { return "  " + std::string(what) + ": " + std::to_string(count) + "\n"; }

std::string line(const char* what, int32_t count, int32_t of) {
  return "  " + std::string(what) + ": " + std::to_string(count) + " of " + std::to_string(of) + "\n";
}

}  // namespace

OrderQuality orderquality(std::string_view text) {
  const KeepFile file = readkeep(text);
  return Measure(ordermodel(file)).figures();
}

std::string qualityreport(const OrderQuality& q) {
  std::string text;
  text += line("fragments not contiguous", q.fragmentssplit, q.fragments);
  text += line("hydrogens not right after their parent", q.hydrogensaway, q.hydrogens);
  text += line("disorder sites not written as consecutive blocks", q.sitessplit, q.sites);
  text += line("PART switches", q.partswitches);
  text += line("residues split", q.residuessplit, q.residues);
  text += line("consecutive non-hydrogen atoms of a fragment bonded", q.neighboursbonded, q.neighbours);
  text += line("5- and 6-rings written in sequence", q.ringsinsequence, q.rings);
  return text;
}
