// Every figure reads the atoms (not Q-peaks) in the order the file lists them.
#include "quality/orderquality.hpp"

#include "quality/copies.hpp"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include "order/disorder.hpp"
#include "order/fragments.hpp"
#include "order/hydrogenparents.hpp"
#include "order/residues.hpp"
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
// An end atom further than this many atoms other than hydrogen behind its atom is astray.
constexpr int32_t kEndAtomReach = 6;
// Two atoms closer than this share a site.
constexpr float kSharedSite = 0.1f;
constexpr float kSameOccupancy = 1e-4f;
constexpr int32_t kSmallestStar = 3;  // others around the centre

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

// Atoms that share a site: within 0.1 A of one another (as EXYZ places them), found through
// the atoms sorted along x.
class SiteFinder {
 public:
  explicit SiteFinder(const OrderModel& model) : model_(model), alongx_(model.atoms.size()) {
    for (size_t a = 0; a < alongx_.size(); ++a) alongx_[a] = static_cast<int32_t>(a);
    std::sort(alongx_.begin(), alongx_.end(), [&](int32_t a, int32_t b) { return x(a) < x(b); });
  }

  // Whether another atom other than hydrogen on a's site and of its part has a higher
  // occupancy (an alternative in another part is written in that part's place).
  bool anyabove(int32_t a) const {
    const OrderAtom& self = model_.atoms[static_cast<size_t>(a)];
    const auto from = std::lower_bound(alongx_.begin(), alongx_.end(), x(a) - kSharedSite,
                                       [&](int32_t b, float value) { return x(b) < value; });
    for (auto it = from; it != alongx_.end() && x(*it) <= x(a) + kSharedSite; ++it) {
      const OrderAtom& other = model_.atoms[static_cast<size_t>(*it)];
      if (*it == a || other.hydrogen || other.part != self.part) continue;
      if (squareddistance(self, other) >= kSharedSite * kSharedSite) continue;
      if (other.occupancy > self.occupancy + kSameOccupancy) return true;
    }
    return false;
  }

 private:
  float x(int32_t a) const { return model_.atoms[static_cast<size_t>(a)].position[0]; }
  const OrderModel& model_;
  std::vector<int32_t> alongx_;
};

class Measure {
 public:
  Measure(const KeepFile& file, const OrderModel& model, std::vector<uint8_t> held)
      : file_(file), model_(model), held_(std::move(held)), sites_(disordersites(model)), position_(model.atoms.size()),
        heavyat_(model.atoms.size(), -1) {
    // The model numbers the atoms its own way; the file's order is that of fileatom.
    std::vector<int32_t> byfile(model.atoms.size());
    for (size_t a = 0; a < byfile.size(); ++a) byfile[a] = static_cast<int32_t>(a);
    std::sort(byfile.begin(), byfile.end(), [&](int32_t a, int32_t b) { return atom(a).fileatom < atom(b).fileatom; });
    int32_t heavy = 0;
    for (size_t p = 0; p < byfile.size(); ++p) {
      position_[static_cast<size_t>(byfile[p])] = static_cast<int32_t>(p);
      if (!atom(byfile[p]).hydrogen) heavyat_[static_cast<size_t>(byfile[p])] = heavy++;
    }
    listed_ = std::move(byfile);
    // The fragments as the sort writes them and reports them, each in the file's order.
    fragments_ = orderfragments(model_, sites_);
    for (auto& atoms : fragments_) std::sort(atoms.begin(), atoms.end(), [&](int32_t a, int32_t b) { return at(a) < at(b); });
    heldsite_.assign(model_.atoms.size(), 0);
    for (const auto& site : sites_.sites) {
      bool anyheld = false;
      for (const auto& block : site) anyheld = anyheld || std::any_of(block.begin(), block.end(), [&](int32_t a) { return this->held(a); });
      for (const auto& block : site) {
        for (const int32_t a : block) heldsite_[static_cast<size_t>(a)] = anyheld ? 1 : 0;
      }
    }
    JoinedSets joined(model_.atoms.size());
    for (int32_t a = 0; a < model_.bonds.size(); ++a) {
      for (const int32_t b : model_.bonds.partners(a)) joined.join(a, b);
    }
    std::map<int32_t, std::vector<int32_t>> members;  // in the file's order
    for (const int32_t a : listed_) members[joined.find(a)].push_back(a);
    for (auto& [root, atoms] : members) bonded_.push_back(std::move(atoms));
  }

  OrderQuality figures() const {
    OrderQuality q;
    q.atoms = static_cast<int32_t>(model_.atoms.size());
    fragments(q);
    hydrogens(q);
    sites(q);
    parts(q);
    residues(q);
    endatoms(q);
    classresidues(q);
    starts(q);
    copies(q);
    return q;
  }

 private:
  const OrderAtom& atom(int32_t a) const { return model_.atoms[static_cast<size_t>(a)]; }
  int32_t at(int32_t a) const { return position_[static_cast<size_t>(a)]; }
  bool held(int32_t a) const { return held_[static_cast<size_t>(a)] == 1; }
  // In a disorder site one of whose blocks an instruction holds: the others follow its order.
  bool heldsite(int32_t a) const { return heldsite_[static_cast<size_t>(a)] != 0; }
  bool tied(int32_t a) const { return held_[static_cast<size_t>(a)] != 0; }
  bool anyheld(const std::vector<int32_t>& atoms) const {
    return std::any_of(atoms.begin(), atoms.end(), [&](int32_t a) { return this->held(a); });
  }
  // A fault of an item that holds held atoms is counted apart.
  void fault(bool isheld, int32_t& count, int32_t& heldcount) const { ++(isheld ? heldcount : count); }

  void fragments(OrderQuality& q) const {
    std::vector<uint8_t> heavy(model_.atoms.size());
    for (size_t a = 0; a < heavy.size(); ++a) heavy[a] = !model_.atoms[a].hydrogen && !model_.atoms[a].metal ? 1 : 0;
    const SmallRings rings(model_.bonds, heavy, branchsizes(model_.bonds, heavy), kLargestCountedRing);
    std::vector<int32_t> inlist(model_.atoms.size(), -1);  // position among its fragment's heavy atoms
    for (const auto& atoms : fragments_) {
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

  void copies(OrderQuality& q) const {
    std::vector<std::vector<int32_t>> written = fragments_;
    std::sort(written.begin(), written.end(), [&](const auto& x, const auto& y) { return at(x.front()) < at(y.front()); });
    std::vector<uint8_t> held(held_.size());
    for (size_t a = 0; a < held.size(); ++a) held[a] = held_[a] == 1 ? 1 : 0;
    const CopyFigures figures = copyfigures(model_, written, held);
    q.copies = figures.copies;
    q.copiesastray = figures.copiesastray;
    q.copiesheld = figures.copiesheld;
    q.endstarts = figures.endstarts;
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
    for (const auto& site : sites_.sites) {
      ++q.sites;
      std::vector<int32_t> all;
      std::vector<int32_t> members;
      bool whole = true;
      for (const auto& block : site) {
        std::vector<int32_t> positions;
        for (const int32_t a : block) positions.push_back(heavyat_[static_cast<size_t>(a)]);
        members.insert(members.end(), block.begin(), block.end());
        whole = whole && together(positions);
        all.insert(all.end(), positions.begin(), positions.end());
      }
      if (!whole || !together(all)) fault(anyheld(members), q.sitessplit, q.sitesheld);
      // Alternatives that are residues of a class are judged by the class's order of names,
      // which the names make the better guide: the sort follows it there.
      const bool inclasses = std::all_of(members.begin(), members.end(), [&](int32_t a) { return atom(a).residueclass != 0; });
      if (!inclasses && !matching(site)) fault(anyheld(members), q.sitesunmatched, q.sitesunmatchedheld);
    }
  }

  // Each block after the first written lists its atoms in the order of their counterparts
  // (nearest atoms) in the first.
  bool matching(const std::vector<std::vector<int32_t>>& site) const {
    auto written = [&](int32_t a, int32_t b) { return at(a) < at(b); };
    std::vector<std::vector<int32_t>> blocks = site;
    for (auto& block : blocks) std::sort(block.begin(), block.end(), written);
    std::sort(blocks.begin(), blocks.end(), [&](const auto& x, const auto& y) { return written(x.front(), y.front()); });
    for (size_t b = 1; b < blocks.size(); ++b) {
      int32_t previous = -1;
      for (const int32_t a : blocks[b]) {
        const int32_t counterpart = at(nearest(a, blocks.front()));
        if (counterpart < previous) return false;
        previous = counterpart;
      }
    }
    return true;
  }

  // The nearest of `among` to atom a; the first written of equally near ones.
  int32_t nearest(int32_t a, const std::vector<int32_t>& among) const {
    int32_t best = among.front();
    float bestdistance = squareddistance(atom(a), atom(best));
    for (const int32_t b : among) {
      const float distance = squareddistance(atom(a), atom(b));
      if (distance < bestdistance) {
        best = b;
        bestdistance = distance;
      }
    }
    return best;
  }

  // Its neighbours other than hydrogen.
  std::vector<int32_t> heavyneighbours(int32_t a) const {
    std::vector<int32_t> found;
    for (const int32_t b : model_.bonds.partners(a)) {
      if (!atom(b).hydrogen && (found.empty() || found.back() != b)) found.push_back(b);
    }
    return found;
  }

  // The first atom other than hydrogen written of each of `sets`; -1 for a set of hydrogens.
  std::vector<int32_t> firstheavy(const std::vector<std::vector<int32_t>>& sets) const {
    std::vector<int32_t> first(model_.atoms.size(), -1);
    for (const auto& atoms : sets) {
      const auto found = std::find_if(atoms.begin(), atoms.end(), [&](int32_t a) { return !atom(a).hydrogen; });
      if (found == atoms.end()) continue;
      for (const int32_t a : atoms) first[static_cast<size_t>(a)] = *found;
    }
    return first;
  }

  // Places are counted among the atoms other than hydrogen, the other end atoms on the same
  // atom aside: the third fluorine of a CF3, or the ninth of nine methyl alternatives, stands
  // right after its carbon when the others stand between.
  void endatoms(OrderQuality& q) const {
    // An end atom may stand first where its bonded set begins (a set that a disorder site
    // joins to its fragment is walked from a start of its own).
    const std::vector<int32_t> first = firstheavy(bonded_);
    std::vector<int32_t> endson(model_.atoms.size(), 0);  // by atom: its end atoms met so far
    for (const int32_t a : listed_) {
      if (atom(a).hydrogen) continue;
      const std::vector<int32_t> neighbours = heavyneighbours(a);
      if (neighbours.size() != 1 || neighbours.front() == a) continue;
      ++q.endatoms;
      const int32_t on = neighbours.front();
      const int32_t after = heavyat_[static_cast<size_t>(a)] - heavyat_[static_cast<size_t>(on)];
      const int32_t between = after > 0 ? endson[static_cast<size_t>(on)]++ : 0;
      const bool before = after < 0 && first[static_cast<size_t>(a)] != a;
      if (before || after - between > kEndAtomReach) fault(held(a) || held(on) || heldsite(a), q.endsastray, q.endsheld);
    }
  }


  // Residue number: its atoms other than hydrogen, as written.
  std::map<int32_t, std::vector<int32_t>> residueatoms() const {
    std::map<int32_t, std::vector<int32_t>> members;
    for (const int32_t a : listed_) {
      if (atom(a).residue != 0 && !atom(a).hydrogen) members[atom(a).residue].push_back(a);
    }
    return members;
  }

  const std::string& nameof(int32_t a) const { return file_.atoms[static_cast<size_t>(atom(a).fileatom)].key; }

  // Every residue of a class lists the names in the order of the class's lowest-numbered
  // residue; names that residue lacks are passed over.
  void classresidues(OrderQuality& q) const {
    std::map<std::string, std::map<std::string, int32_t>> orderofclass;  // by class: name, place
    std::map<std::string, std::vector<int32_t>> lowestatoms;               // by class
    for (const auto& [residue, atoms] : residueatoms()) {
      const auto found = file_.residueclass.find(residue);
      if (found == file_.residueclass.end() || found->second.empty()) continue;
      const auto [lowest, first] = orderofclass.try_emplace(found->second);
      std::map<std::string, int32_t>& order = lowest->second;
      if (first) {
        for (const int32_t a : atoms) order.try_emplace(nameof(a), static_cast<int32_t>(order.size()));
        lowestatoms[found->second] = atoms;
        continue;
      }
      // A residue whose names are bonded otherwise cannot read as the lowest by its names.
      if (!bondedalike(model_, atoms, lowestatoms[found->second])) continue;
      ++q.classresidues;
      if (!inorder(atoms, order)) fault(anyheld(atoms), q.classresiduesastray, q.classresiduesheld);
    }
  }

  bool inorder(const std::vector<int32_t>& atoms, const std::map<std::string, int32_t>& order) const {
    int32_t previous = -1;
    for (const int32_t a : atoms) {
      const auto found = order.find(nameof(a));
      if (found == order.end()) continue;
      if (found->second <= previous) return false;
      previous = found->second;
    }
    return true;
  }

  void starts(OrderQuality& q) const {
    const SiteFinder sites(model_);
    for (const auto& atoms : fragments_) {
      std::vector<int32_t> heavy;
      std::copy_if(atoms.begin(), atoms.end(), std::back_inserter(heavy), [&](int32_t a) { return !atom(a).hydrogen; });
      if (heavy.empty()) continue;
      const int32_t first = heavy.front();
      const bool anyzero = std::any_of(heavy.begin(), heavy.end(), [&](int32_t a) { return atom(a).part == 0; });
      const bool minor = (atom(first).part != 0 && anyzero) || sites.anyabove(first);
      if (minor) fault(anyheld(atoms), q.minorstarts, q.minorstartsheld);
      star(heavy, anyheld(atoms), q);
    }
  }

  // One atom bonded to every other atom other than hydrogen of the fragment, at least 3.
  void star(const std::vector<int32_t>& heavy, bool isheld, OrderQuality& q) const {
    const auto others = static_cast<int32_t>(heavy.size()) - 1;
    if (others < kSmallestStar) return;
    auto centre = [&](int32_t a) { return static_cast<int32_t>(heavyneighbours(a).size()) == others; };
    if (std::none_of(heavy.begin(), heavy.end(), centre)) return;
    ++q.stars;
    if (!centre(heavy.front())) fault(isheld, q.starsoffcentre, q.starsheld);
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

  const KeepFile& file_;
  const OrderModel& model_;
  std::vector<uint8_t> held_;
  const DisorderSites sites_;
  std::vector<int32_t> position_;  // by model atom: its place in the file
  std::vector<int32_t> heavyat_;   // ... among the atoms other than hydrogen, -1 for hydrogens
  std::vector<int32_t> listed_;    // model atoms in the file's order
  std::vector<std::vector<int32_t>> fragments_;  // each in the file's order
  std::vector<uint8_t> heldsite_;               // by atom: see heldsite()
  std::vector<std::vector<int32_t>> bonded_;     // the sets joined by bonds alone, each in the file's order
};

std::string line(const char* what, int32_t count) { return "  " + std::string(what) + ": " + std::to_string(count) + "\n"; }

std::string line(const char* what, int32_t count, int32_t of, int32_t held = 0) {
  std::string text = "  " + std::string(what) + ": " + std::to_string(count) + " of " + std::to_string(of);
  if (held > 0) text += " (and " + std::to_string(held) + " more in units held in input order)";
  return text + "\n";
}

}  // namespace

OrderQuality orderquality(std::string_view text) {
  const KeepFile file = readkeep(text);
  const OrderModel model = ordermodel(file);
  return Measure(file, model, heldatoms(file, model)).figures();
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
  text += line("end atoms away from the atom they hang on", q.endsastray, q.endatoms, q.endsheld);
  text += line("disorder sites whose blocks are not in matching order", q.sitesunmatched, q.sites,
               q.sitesunmatchedheld);
  text += line("class residues not in their class's order of names", q.classresiduesastray, q.classresidues,
               q.classresiduesheld);
  text += line("fragments starting in a minor component", q.minorstarts, q.fragments, q.minorstartsheld);
  text += line("stars not started at their centre", q.starsoffcentre, q.stars, q.starsheld);
  text += line("copies of a molecule not in the first copy's sequence", q.copiesastray, q.copies, q.copiesheld);
  text += line("fragments starting at an end atom on a ring or branch", q.endstarts, q.fragments);
  return text;
}
