// Every atom near the cell is searched from its place as listed, against the images of all
// atoms under every operation, brought into the cell and held in one periodic grid: a bond to
// an image that stands across the cell's edge is met through the grid's wrap, whose whole cells
// become the image's lattice translation. The grid only proposes candidates, with a margin for
// rounding; each is then decided by the exact single-precision test on the coordinates as
// listed and the image formed from them, so that the pairs of atoms as listed come out as the
// table's own test gives them. Each pair of atoms is decided once, from the lower index (an
// atom and its own image from the lower of the two transforms), and written at both ends.
#include "symmetry/symmetrybonds.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>
#include <unordered_map>

#include "model/bondtest.hpp"
#include "symmetry/imagegrid.hpp"

namespace {

// Beyond the longest bond, for the rounding of float coordinates: a fixed part and a part
// that grows with the size of the coordinates.
constexpr double kMargin = 0.01;
constexpr double kRoundingPerAngstrom = 1.0e-5;
// An atom this many cells or more from the origin is bonded only as listed, and one this far
// in Å or more is tested against every atom, as the table's grid does.
constexpr float kNearCells = 1000.0f;
constexpr float kGridReach = 1.0e6f;
// The grid's reach does not grow beyond this, whatever radii it is given.
constexpr double kLongestSearched = 100.0;

bool finite(const Point& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

bool within(const Point& p, float reach) {
  return finite(p) && std::fabs(p[0]) < reach && std::fabs(p[1]) < reach && std::fabs(p[2]) < reach;
}

// A cell with a volume, whose matrix can be inverted.
bool usable(const CellMatrix& a) {
  for (const auto& row : a) {
    for (const float v : row) {
      if (!std::isfinite(v)) return false;
    }
  }
  return a[0][0] > 0.0f && a[1][1] > 0.0f && a[2][2] > 0.0f;
}

CellMatrix unitmatrix() { return CellMatrix{{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}}; }

std::vector<gemmi::Op> withidentityfirst(std::span<const gemmi::Op> operations) {
  std::vector<gemmi::Op> all{gemmi::Op::identity()};
  for (gemmi::Op op : operations) {
    op.wrap();
    if (std::find(all.begin(), all.end(), op) == all.end()) all.push_back(op);
  }
  return all;
}

using Seitz = std::array<std::array<double, 4>, 4>;

Frame cellframe(const CellMatrix& a) {
  Frame frame{};
  for (size_t r = 0; r < 3; ++r) {
    for (size_t c = 0; c < 3; ++c) frame[r][c] = a[r][c];
  }
  return frame;
}

gemmi::Op translated(gemmi::Op op, const std::array<int32_t, 3>& cells) {
  for (size_t k = 0; k < 3; ++k) op.tran[k] += cells[k] * gemmi::Op::DEN;
  return op;
}

}  // namespace

// Gathers the pairs as they are decided and lays them out as the finished adjacency.
class BondCollector {
 public:
  // `images`: search the images through the operations and the lattice, when the cell allows.
  BondCollector(const SymmetryAtoms& atoms, const CellValues& cell, std::span<const gemmi::Op> operations, bool images);
  SymmetryBonds finish();

  void searchimages();
  void searchlisted();

 private:
  GridImage imageunder(size_t a, size_t o) const;
  Frame listedbox(std::array<double, 3>& low, std::array<double, 3>& size) const;
  // A transform met in the search, with what deciding its images needs, worked out once.
  struct Known {
    gemmi::Op transform, back;  // the transform and its inverse
    Placement placement;
    int32_t id = -1, backid = -1;  // in table_, once a bond needs them
  };
  Known& known(int32_t operation, const std::array<int32_t, 3>& lattice);
  bool bonded(int32_t i, int32_t j, const Placement* transform) const;  // nullptr: as listed
  void decidelisted(int32_t i, int32_t j);
  void decideimage(int32_t i, int32_t j, Known& transform);
  int32_t idof(const gemmi::Op& transform);
  double margin() const;
  Point imageof(int32_t atom, const gemmi::Op& transform) const;
  void dropsameimages(const std::vector<int32_t>& order);

  // What deciding a pair reads of each atom, side by side: one look-up for the far atom, whose
  // number a search meets at random.
  struct Facts {
    Point listed, fractional;
    float radius = 0.0f;
    int32_t part = 0;
    bool hydrogen = false;
  };
  std::vector<Facts> facts_;
  std::vector<gemmi::Op> operations_;
  std::vector<Seitz> seitz_;  // the operations as real matrices
  SymmetryBonds out_;
  size_t count_ = 0;
  std::vector<uint8_t> gridded_;  // by atom: searched through the grid
  double longest_ = 0.0;

  struct Edge {
    int32_t from, to, transform;
  };
  std::deque<Edge> edges_;  // both ends of every bond; in blocks, never copied to grow
  std::vector<gemmi::Op> table_{gemmi::Op::identity()};  // by id; the identity is 0
  std::unordered_map<gemmi::Op, int32_t> ids_{{gemmi::Op::identity(), 0}};
  std::vector<Known> known_;
  std::unordered_map<uint64_t, int32_t> knownat_;  // by operation and lattice translation
  uint64_t lastkey_ = ~uint64_t{0};                 // the key last looked up (none matches at first)
  int32_t lastknown_ = -1;
};

BondCollector::BondCollector(const SymmetryAtoms& atoms, const CellValues& cell,
                             std::span<const gemmi::Op> operations, bool images)
    : operations_(withidentityfirst(operations)), count_(atoms.x.size()) {
  for (const gemmi::Op& op : operations_) seitz_.push_back(op.float_seitz());
  const bool alike = atoms.y.size() == count_ && atoms.z.size() == count_ && atoms.radius.size() == count_ &&
                     atoms.part.size() == count_ && atoms.hydrogen.size() == count_;
  if (!alike) throw std::invalid_argument("symmetry bonds: arrays of different lengths");
  longest_ = std::min(longestbond(atoms.radius), kLongestSearched);
  out_.amat_ = cellread(cell) ? cellgeometry(cell).amat : unitmatrix();
  // The margin comes on top of the longest bond; a whole Å more than it ever is.
  out_.periodic_ = images && cellread(cell) && usable(out_.amat_) &&
                   ImageGrid::searchable(cellframe(out_.amat_), longest_ + 1.0);
  out_.fractional_.resize(count_);
  out_.listed_.resize(count_);
  for (size_t a = 0; a < count_; ++a) {
    out_.fractional_[a] = {atoms.x[a], atoms.y[a], atoms.z[a]};
    out_.listed_[a] = transformpoint(out_.amat_, atoms.x[a], atoms.y[a], atoms.z[a]);
  }
  facts_.resize(count_);
  for (size_t a = 0; a < count_; ++a) {
    facts_[a] = {out_.listed_[a], out_.fractional_[a], atoms.radius[a], atoms.part[a], atoms.hydrogen[a] != 0};
  }
  gridded_.assign(count_, 0);
  for (size_t a = 0; a < count_; ++a) {
    const bool nearcell = !out_.periodic_ || within(out_.fractional_[a], kNearCells);
    gridded_[a] = nearcell && within(out_.listed_[a], kGridReach) ? 1 : 0;
  }
}

// Float coordinates stray by a few units in their last place: allowed for at the size of the
// largest coordinates searched.
double BondCollector::margin() const {
  double largest = 0.0;
  for (size_t a = 0; a < count_; ++a) {
    if (gridded_[a] == 0) continue;
    for (const float v : out_.listed_[a]) largest = std::max(largest, static_cast<double>(std::fabs(v)));
  }
  double scale = 0.0;
  for (const auto& row : out_.amat_) {
    for (const float v : row) scale = std::max(scale, static_cast<double>(std::fabs(v)));
  }
  // An image stands within a bond of its atom's place, and a cell's size from the origin.
  return kMargin + kRoundingPerAngstrom * (largest + 3.0 * scale + longest_);
}

// The rules, then the exact test on the coordinates as listed and the image formed from them.
bool BondCollector::bonded(int32_t i, int32_t j, const Placement* transform) const {
  const Facts& a = facts_[static_cast<size_t>(i)];
  const Facts& b = facts_[static_cast<size_t>(j)];
  if (a.hydrogen && b.hydrogen) return false;
  const int32_t pa = a.part;
  const int32_t pb = b.part;
  if (pa != 0 && pb != 0 && pa != pb) return false;
  if (transform != nullptr && ((pa < 0 && pb != 0) || (pb < 0 && pa != 0))) return false;
  const Point image = transform == nullptr ? b.listed : imagecartesian(out_.amat_, *transform, b.fractional);
  const Point& here = a.listed;
  const float d2 = squareddistance(here[0], here[1], here[2], image[0], image[1], image[2]);
  if (i == j && d2 < kSameSite * kSameSite) return false;
  const float reach = a.radius + b.radius + kRadiusAllowance;
  return d2 < reach * reach;
}

// Lattice translations fit 16 bits each: atoms stand within kNearCells of the origin.
BondCollector::Known& BondCollector::known(int32_t operation, const std::array<int32_t, 3>& lattice) {
  uint64_t key = static_cast<uint64_t>(operation);
  for (const int32_t cells : lattice) key = key << 16 | static_cast<uint16_t>(cells);
  // Neighbouring images mostly come through the same transform: the last one is kept at hand.
  if (key == lastkey_) return known_[static_cast<size_t>(lastknown_)];
  const auto [at, added] = knownat_.try_emplace(key, static_cast<int32_t>(known_.size()));
  lastkey_ = key;
  lastknown_ = at->second;
  if (added) {
    Known made;
    made.transform = translated(operations_[static_cast<size_t>(operation)], lattice);
    made.back = made.transform.inverse();
    made.placement = Placement::of(made.transform);
    known_.push_back(made);
  }
  return known_[static_cast<size_t>(at->second)];
}

int32_t BondCollector::idof(const gemmi::Op& transform) {
  const auto [at, added] = ids_.try_emplace(transform, static_cast<int32_t>(table_.size()));
  if (added) table_.push_back(transform);
  return at->second;
}

// Two atoms as listed, i below j.
void BondCollector::decidelisted(int32_t i, int32_t j) {
  if (i == j || !bonded(i, j, nullptr)) return;
  edges_.push_back({i, j, 0});
  edges_.push_back({j, i, 0});
}

// An atom and an image other than the atom as listed, from the lower index only; an atom and
// its own image from the lower of the two transforms.
void BondCollector::decideimage(int32_t i, int32_t j, Known& known) {
  if (i == j && known.back < known.transform) return;
  if (!bonded(i, j, &known.placement)) return;
  if (known.id < 0) known.id = idof(known.transform);
  edges_.push_back({i, j, known.id});
  if (i == j && known.back == known.transform) return;
  if (known.backid < 0) known.backid = idof(known.back);
  edges_.push_back({j, i, known.backid});
}

// The images of the gridded atoms: operation 0 (the atoms as listed) first, the others where a
// search from an atom as listed can reach them.
void BondCollector::searchimages() {
  const size_t operations = out_.periodic_ ? operations_.size() : 1;
  std::array<double, 3> low{0.0, 0.0, 0.0}, size{1.0, 1.0, 1.0};
  const Frame frame = out_.periodic_ ? cellframe(out_.amat_) : listedbox(low, size);
  std::vector<GridImage> images;
  for (size_t a = 0; a < count_; ++a) {
    if (gridded_[a] == 0) continue;
    GridImage image;
    image.atom = static_cast<int32_t>(a);
    for (size_t k = 0; k < 3; ++k) image.fraction[k] = (out_.listed_[a][k] - low[k]) / size[k];
    if (out_.periodic_) image = imageunder(a, 0);
    images.push_back(image);
  }
  const size_t listed = images.size();  // the images of the atoms as listed come first
  ImageGrid grid(frame, out_.periodic_, longest_ + margin(), images);
  for (size_t a = 0; a < count_; ++a) {
    if (gridded_[a] == 0) continue;
    for (size_t o = 1; o < operations; ++o) {
      const GridImage image = imageunder(a, o);
      if (grid.reached(image)) images.push_back(image);
    }
  }
  grid.hold(images);
  // The images again in the grid's order, so that the images a search meets stand together.
  std::vector<GridImage> byslot(images.size());
  for (size_t slot = 0; slot < images.size(); ++slot) {
    byslot[slot] = images[static_cast<size_t>(grid.imageat(static_cast<int32_t>(slot)))];
  }
  // Atoms searched in the order of their cells (within a cell, as listed), so that
  // neighbouring searches share memory: the grid holds their images in that order.
  // A search's candidates are gathered first and what deciding them reads is asked for at
  // once: the atoms they stand for are anywhere in the list, and the waits then overlap.
  struct Candidate {
    int32_t slot;
    std::array<int32_t, 3> cells;
  };
  std::vector<Candidate> candidates;
  for (size_t at = 0; at < byslot.size(); ++at) {
    if (static_cast<size_t>(grid.imageat(static_cast<int32_t>(at))) >= listed) continue;
    const GridImage& from = byslot[at];
    const int32_t i = from.atom;
    candidates.clear();
    grid.near(from, i, [&](int32_t slot, const std::array<int32_t, 3>& cells) {
      __builtin_prefetch(&byslot[static_cast<size_t>(slot)]);
      __builtin_prefetch(&facts_[static_cast<size_t>(grid.atomat(slot))]);
      candidates.push_back({slot, cells});
    });
    for (const auto& [slot, cells] : candidates) {
      const GridImage& to = byslot[static_cast<size_t>(slot)];
      // The image's own shift is taken off, the searched atom's and the grid's wrap put on.
      const std::array<int32_t, 3> lattice{cells[0] - to.shift[0] + from.shift[0], cells[1] - to.shift[1] + from.shift[1],
                                           cells[2] - to.shift[2] + from.shift[2]};
      if (to.operation == 0 && lattice == std::array<int32_t, 3>{0, 0, 0}) {
        decidelisted(i, to.atom);
      } else {
        decideimage(i, to.atom, known(to.operation, lattice));
      }
    }
  }
}

// The image of atom `a` under operation `o`, its fractions brought into [0, 1).
GridImage BondCollector::imageunder(size_t a, size_t o) const {
  const Point& f = out_.fractional_[a];
  const Seitz& op = seitz_[o];
  GridImage image;
  image.atom = static_cast<int32_t>(a);
  image.operation = static_cast<int32_t>(o);
  for (size_t k = 0; k < 3; ++k) {
    const double v = op[k][0] * f[0] + op[k][1] * f[1] + op[k][2] * f[2] + op[k][3];
    // |v| stays within a few times kNearCells: the cast rounds toward zero exactly.
    double whole = static_cast<double>(static_cast<int32_t>(v));
    if (whole > v) whole -= 1.0;
    double part = v - whole;
    if (part >= 1.0) {
      part = 0.0;
      whole += 1.0;
    }
    image.fraction[k] = part;
    image.shift[k] = static_cast<int32_t>(whole);
  }
  return image;
}

// A bounded frame over the gridded atoms as listed: their box, with room so that no fraction
// reaches 1.
Frame BondCollector::listedbox(std::array<double, 3>& low, std::array<double, 3>& size) const {
  std::array<double, 3> high{0.0, 0.0, 0.0};
  bool any = false;
  for (size_t a = 0; a < count_; ++a) {
    if (gridded_[a] == 0) continue;
    for (size_t k = 0; k < 3; ++k) {
      const double v = out_.listed_[a][k];
      low[k] = any ? std::min(low[k], v) : v;
      high[k] = any ? std::max(high[k], v) : v;
    }
    any = true;
  }
  Frame frame{};
  for (size_t k = 0; k < 3; ++k) {
    size[k] = (high[k] - low[k]) * (1.0 + 1.0e-6) + 1.0;
    frame[k][k] = size[k];
  }
  return frame;
}

// Atoms too far out for the grid meet every atom, as listed only.
void BondCollector::searchlisted() {
  for (size_t a = 0; a < count_; ++a) {
    if (gridded_[a] != 0 || !finite(out_.listed_[a])) continue;
    for (size_t b = 0; b < count_; ++b) {
      if ((gridded_[b] == 0 && b <= a) || !finite(out_.listed_[b])) continue;
      const auto i = static_cast<int32_t>(std::min(a, b));
      const auto j = static_cast<int32_t>(std::max(a, b));
      decidelisted(i, j);
    }
  }
}

// The transforms in a fixed order, the identity first; each list ascending by partner, then
// transform, with one entry per image: an atom on a special position is brought to the same
// place by several transforms, of which the first is kept.
SymmetryBonds BondCollector::finish() {
  std::vector<int32_t> order(table_.size());
  for (size_t t = 0; t < order.size(); ++t) order[t] = static_cast<int32_t>(t);
  std::sort(order.begin() + 1, order.end(), [&](int32_t p, int32_t q) {
    return table_[static_cast<size_t>(p)] < table_[static_cast<size_t>(q)];
  });
  std::vector<int32_t> rank(table_.size());
  for (size_t r = 0; r < order.size(); ++r) rank[static_cast<size_t>(order[r])] = static_cast<int32_t>(r);
  std::vector<int32_t>& start = out_.start_;
  std::vector<SymmetryBond>& bonds = out_.bonds_;
  start.assign(count_ + 1, 0);
  for (const Edge& e : edges_) ++start[static_cast<size_t>(e.from) + 1];
  for (size_t a = 1; a <= count_; ++a) start[a] += start[a - 1];
  bonds.resize(edges_.size());
  std::vector<int32_t> next(start.begin(), start.end() - 1);
  for (const Edge& e : edges_) {
    bonds[static_cast<size_t>(next[static_cast<size_t>(e.from)]++)] = {e.to, rank[static_cast<size_t>(e.transform)]};
  }
  edges_ = {};
  const auto before = [](const SymmetryBond& p, const SymmetryBond& q) {
    return p.partner != q.partner ? p.partner < q.partner : p.transform < q.transform;
  };
  for (size_t a = 0; a < count_; ++a) std::sort(bonds.begin() + start[a], bonds.begin() + start[a + 1], before);
  // Only an atom bonded to one partner through two transforms can hold the same image twice.
  bool twice = false;
  for (size_t a = 0; a < count_ && !twice; ++a) {
    for (auto b = static_cast<size_t>(start[a]) + 1; b < static_cast<size_t>(start[a + 1]); ++b) {
      twice = twice || bonds[b].partner == bonds[b - 1].partner;
    }
  }
  if (twice) dropsameimages(order);
  // Only the transforms still in use stay in the table, in their order.
  std::vector<int32_t> kept(table_.size(), -1);
  kept[0] = 0;
  for (const SymmetryBond& b : bonds) kept[static_cast<size_t>(b.transform)] = 0;
  for (size_t r = 0; r < kept.size(); ++r) {
    if (kept[r] < 0) continue;
    kept[r] = static_cast<int32_t>(out_.transforms_.size());
    out_.transforms_.push_back(table_[static_cast<size_t>(order[r])]);
  }
  for (SymmetryBond& b : bonds) b.transform = kept[static_cast<size_t>(b.transform)];
  return std::move(out_);
}

// Within each run of one atom's bonds to one partner (`order` giving each rank's transform),
// an image that stands where an earlier one does is the same image.
void BondCollector::dropsameimages(const std::vector<int32_t>& order) {
  std::vector<int32_t>& start = out_.start_;
  std::vector<SymmetryBond>& bonds = out_.bonds_;
  std::vector<Point> places;
  size_t write = 0;
  for (size_t a = 0; a < count_; ++a) {
    const auto end = static_cast<size_t>(start[a + 1]);
    size_t run = static_cast<size_t>(start[a]);
    start[a] = static_cast<int32_t>(write);
    while (run < end) {
      size_t runend = run + 1;
      while (runend < end && bonds[runend].partner == bonds[run].partner) ++runend;
      places.clear();
      for (size_t b = run; b < runend; ++b) {
        if (runend - run > 1) {
          const Point place = imageof(bonds[b].partner, table_[static_cast<size_t>(order[static_cast<size_t>(bonds[b].transform)])]);
          const bool seen = std::any_of(places.begin(), places.end(), [&](const Point& p) {
            return squareddistance(p[0], p[1], p[2], place[0], place[1], place[2]) < kSameSite * kSameSite;
          });
          if (seen) continue;
          places.push_back(place);
        }
        bonds[write++] = bonds[b];
      }
      run = runend;
    }
  }
  start[count_] = static_cast<int32_t>(write);
  bonds.resize(write);
}

Point BondCollector::imageof(int32_t atom, const gemmi::Op& transform) const {
  return imagecartesian(out_.amat_, Placement::of(transform), out_.fractional_[static_cast<size_t>(atom)]);
}

SymmetryBonds SymmetryBonds::find(const SymmetryAtoms& atoms, const CellValues& cell,
                                  std::span<const gemmi::Op> operations) {
  BondCollector collector(atoms, cell, operations, true);
  collector.searchimages();
  collector.searchlisted();
  return collector.finish();
}

SymmetryBonds SymmetryBonds::aslisted(const SymmetryAtoms& atoms, const CellValues& cell) {
  BondCollector collector(atoms, cell, {}, false);
  collector.searchimages();
  collector.searchlisted();
  return collector.finish();
}
