// Cubes a little wider than the longest bond the test allows (2.0 Å for the classic test): a
// pair whose squared distance, rounded in single precision, is below the limit is less than
// a millionth beyond it, so it never lies in cells that are not neighbours. Coordinates that are not finite or beyond a million Å keep their atom off
// the grid; such an atom is tested against every atom held, as without a grid. The cubes
// grow where the atoms are spread thin, so that there are never many more cells than atoms.
#include "sort/bondgrid.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "model/bondtest.hpp"

namespace {
constexpr double kSmallestEdge = 2.002;
constexpr double kEdgeOverBond = 1.001;
constexpr double kGridReach = 1.0e6;
constexpr double kCellsPerAtom = 2.0;

double smallestedge(const BondRule& rule, int32_t count) {
  if (rule.classic()) return kSmallestEdge;
  const std::span<const float> radii = std::span<const float>(rule.radius).subspan(1, static_cast<size_t>(count));
  return std::max(kSmallestEdge, kEdgeOverBond * longestbond(radii));
}

bool ongrid(float x, float y, float z) {
  const auto inreach = [](float c) { return std::isfinite(c) && std::fabs(c) < kGridReach; };
  return inreach(x) && inreach(y) && inreach(z);
}

// The slots' atoms and coordinates as plain pointers: copies of the addresses that the
// compiler can keep in registers while the pairs are written.
template <class Test>
struct SlotView {
  const int32_t* atoms;
  const float* x;
  const float* y;
  const float* z;
  Test test;  // over the slots

  // The pairs the atom in slot t forms with the atoms in slots from..to-1, written at `out`.
  // Each candidate is written and kept only when bonded, so that the few bonds among many
  // candidates cost no mispredicted branches; `out` needs room for all candidates.
  int32_t* pairsof(size_t t, size_t from, size_t to, int32_t* out) const {
    const auto source = test.atom(t);
    for (size_t m = from; m < to; ++m) {
      out[0] = atoms[t];
      out[1] = atoms[m];
      const float d2 = squareddistance(x[t], y[t], z[t], x[m], y[m], z[m]);
      out += test.bonded(d2, source, test.atom(m)) ? 2 : 0;
    }
    return out;
  }
};

}  // namespace

// The pair array in use up to `used`; the elements behind it are room to write into.
class PairWriter {
 public:
  explicit PairWriter(Buffer<int32_t>& ends) : ends_(ends) { ends_.clear(); }
  ~PairWriter() { ends_.resize(used_); }
  PairWriter(const PairWriter&) = delete;
  PairWriter& operator=(const PairWriter&) = delete;

  // Where the pairs of up to `candidates` more tests go.
  int32_t* room(size_t candidates) {
    const size_t needed = used_ + 2 * candidates;
    if (ends_.size() < needed) ends_.resize(std::max(needed, 2 * ends_.size()));
    return ends_.data() + used_;
  }
  void wrote(const int32_t* end) { used_ = static_cast<size_t>(end - ends_.data()); }
  size_t pairs() const { return used_ / 2; }

 private:
  Buffer<int32_t>& ends_;
  size_t used_ = 0;
};

BondGrid::BondGrid(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                   int32_t count, const BondRule& rule)
    : x_(x), y_(y), z_(z), count_(count), cellof_(static_cast<size_t>(count) + 1, 0),
      slot_(static_cast<size_t>(count) + 1, -1) {
  if (!rule.classic()) {
    if (rule.radius.size() <= static_cast<size_t>(count) || rule.part.size() <= static_cast<size_t>(count)) {
      throw std::invalid_argument("bond rule: fewer radii or parts than atoms");
    }
    radius_.assign(rule.radius.begin(), rule.radius.begin() + count + 1);
    part_.assign(rule.part.begin(), rule.part.begin() + count + 1);
  }
  layout(smallestedge(rule, count));
  fill();
}

// The box around the atoms on the grid, cut into cubes of the smallest edge that keeps the
// number of cells in proportion to the atoms.
void BondGrid::layout(double smallestedge) {
  double low[3] = {0.0, 0.0, 0.0};
  double high[3] = {0.0, 0.0, 0.0};
  bool any = false;
  for (int32_t atom = 1; atom <= count_; ++atom) {
    const auto a = static_cast<size_t>(atom);
    if (!ongrid(x_[a], y_[a], z_[a])) continue;
    const double at[3] = {x_[a], y_[a], z_[a]};
    for (size_t d = 0; d < 3; ++d) {
      low[d] = any ? std::min(low[d], at[d]) : at[d];
      high[d] = any ? std::max(high[d], at[d]) : at[d];
    }
    any = true;
  }
  const double limit = kCellsPerAtom * count_ + 64.0;
  edge_ = smallestedge;
  for (;;) {
    double cells = 1.0;
    for (size_t d = 0; d < 3; ++d) cells *= std::floor((high[d] - low[d]) / edge_) + 1.0;
    if (cells <= limit) break;
    edge_ *= std::max(1.01, std::cbrt(cells / limit));
  }
  std::copy(std::begin(low), std::end(low), std::begin(origin_));
  nx_ = static_cast<int32_t>(std::floor((high[0] - low[0]) / edge_)) + 1;
  ny_ = static_cast<int32_t>(std::floor((high[1] - low[1]) / edge_)) + 1;
  nz_ = static_cast<int32_t>(std::floor((high[2] - low[2]) / edge_)) + 1;
  offgrid_ = nx_ * ny_ * nz_;
}

void BondGrid::fill() {
  const auto index = [&](float c, size_t d, int32_t extent) {
    const auto raw = static_cast<int32_t>(std::floor((static_cast<double>(c) - origin_[d]) / edge_));
    return std::clamp(raw, 0, extent - 1);
  };
  stretches_.assign(static_cast<size_t>(offgrid_) + 1, Stretch{});
  for (int32_t atom = 1; atom <= count_; ++atom) {
    const auto a = static_cast<size_t>(atom);
    if (ongrid(x_[a], y_[a], z_[a])) {
      cellof_[a] = (index(z_[a], 2, nz_) * ny_ + index(y_[a], 1, ny_)) * nx_ + index(x_[a], 0, nx_);
    } else {
      cellof_[a] = offgrid_;
    }
    ++stretches_[static_cast<size_t>(cellof_[a])].held;
  }
  int32_t first = 0;
  for (Stretch& stretch : stretches_) {
    stretch.first = first;
    first += stretch.held;
    stretch.held = 0;
  }
  members_.resize(static_cast<size_t>(count_));
  mx_.resize(members_.size());
  my_.resize(members_.size());
  mz_.resize(members_.size());
  mradius_.resize(radius_.empty() ? 0 : members_.size());
  mpart_.resize(mradius_.size());
  for (int32_t atom = 1; atom <= count_; ++atom) {
    const auto a = static_cast<size_t>(atom);
    Stretch& stretch = stretches_[static_cast<size_t>(cellof_[a])];
    const auto s = static_cast<size_t>(stretch.first + stretch.held++);
    members_[s] = atom;
    mx_[s] = x_[a];
    my_[s] = y_[a];
    mz_[s] = z_[a];
    if (!radius_.empty()) {
      mradius_[s] = radius_[a];
      mpart_[s] = part_[a];
    }
    slot_[a] = static_cast<int32_t>(s);
  }
}

// The atom changes places with the last atom its cell still holds.
void BondGrid::remove(int32_t atom) {
  const auto a = static_cast<size_t>(atom);
  if (slot_[a] < 0) return;
  Stretch& stretch = stretches_[static_cast<size_t>(cellof_[a])];
  const auto last = static_cast<size_t>(stretch.first + --stretch.held);
  const auto freed = static_cast<size_t>(slot_[a]);
  const int32_t moved = members_[last];
  members_[freed] = moved;
  mx_[freed] = mx_[last];
  my_[freed] = my_[last];
  mz_[freed] = mz_[last];
  if (!mradius_.empty()) {
    mradius_[freed] = mradius_[last];
    mpart_[freed] = mpart_[last];
  }
  slot_[static_cast<size_t>(moved)] = static_cast<int32_t>(freed);
  slot_[a] = -1;
}

// One source meets the atoms of up to 27 cells; the loop over a cell is kept inline with
// plain pointers, since most cells hold an atom or two and the calls would cost more.
void BondGrid::bondedto(int32_t source, Buffer<int32_t>& found) const {
  if (radius_.empty()) {
    bondedto(source, ClassicBond{}, ClassicBond{}, found);
  } else {
    bondedto(source, RadiusBond{radius_.data(), part_.data()},
             RadiusBond{mradius_.data(), mpart_.data()}, found);
  }
}

template <class Test>
void BondGrid::bondedto(int32_t source, const Test& byatom, const Test& byslot,
                        Buffer<int32_t>& found) const {
  const auto s = static_cast<size_t>(source);
  const auto probe = byatom.atom(s);
  const float x = x_[s];
  const float y = y_[s];
  const float z = z_[s];
  const float* xs = mx_.data();
  const float* ys = my_.data();
  const float* zs = mz_.data();
  const int32_t* atoms = members_.data();
  const auto test = [&](int32_t cell) {
    const Stretch& stretch = stretches_[static_cast<size_t>(cell)];
    const int32_t end = stretch.first + stretch.held;
    for (int32_t m = stretch.first; m < end; ++m) {
      const float d2 = squareddistance(x, y, z, xs[m], ys[m], zs[m]);
      if (byslot.bonded(d2, probe, byslot.atom(static_cast<size_t>(m)))) found.push_back(atoms[m]);
    }
  };
  const int32_t cell = cellof_[s];
  if (cell == offgrid_) {
    for (int32_t every = 0; every <= offgrid_; ++every) test(every);
    return;
  }
  const int32_t i = cell % nx_;
  const int32_t j = cell / nx_ % ny_;
  const int32_t k = cell / (nx_ * ny_);
  const int32_t left = std::max(i - 1, 0);
  const int32_t right = std::min(i + 1, nx_ - 1);
  for (int32_t c = std::max(k - 1, 0); c <= std::min(k + 1, nz_ - 1); ++c) {
    for (int32_t b = std::max(j - 1, 0); b <= std::min(j + 1, ny_ - 1); ++b) {
      const int32_t row = (c * ny_ + b) * nx_;
      for (int32_t a = left; a <= right; ++a) test(row + a);
    }
  }
  test(offgrid_);
}

// One past the last slot of a cell, whatever it has lost.
int32_t BondGrid::slotend(int32_t cell) const {
  return cell == offgrid_ ? count_ : stretches_[static_cast<size_t>(cell) + 1].first;
}

// The rows of cells ahead of `cell` that its atoms meet: the row above and the three rows of
// the next layer, each as the stretch of slots of up to three cells side by side.
BondGrid::Rows BondGrid::rowsahead(int32_t cell) const {
  const int32_t i = cell % nx_;
  const int32_t j = cell / nx_ % ny_;
  const int32_t k = cell / (nx_ * ny_);
  const int32_t left = std::max(i - 1, 0) - i;
  const int32_t right = std::min(i + 1, nx_ - 1) - i;
  constexpr std::array<std::array<int32_t, 2>, 4> kRowsAhead{{{1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
  Rows rows;
  for (const auto& [dj, dk] : kRowsAhead) {
    if (j + dj < 0 || j + dj >= ny_ || k + dk >= nz_) continue;
    const int32_t middle = cell + (dk * ny_ + dj) * nx_;
    const auto from = static_cast<size_t>(stretches_[static_cast<size_t>(middle + left)].first);
    const auto to = static_cast<size_t>(slotend(middle + right));
    rows.stretches[rows.count++] = {from, to};
    rows.atoms += to - from;
  }
  return rows;
}

// The pairs an atom of `cell` forms with the atoms behind it in its own cell, in the next
// cell along x, and in the rows ahead: half of the 26 neighbours, so that every pair is met
// once. The cells of one row stand in consecutive slots, so each row is one stretch of slots.
// Stops once there are more than `most`.
template <class Test>
void BondGrid::pairswithin(int32_t cell, size_t most, const Test& byslot, PairWriter& out) const {
  const Rows rows = rowsahead(cell);
  const int32_t nextalongx = cell % nx_ + 1 < nx_ ? cell + 1 : cell;
  const auto rowend = static_cast<size_t>(slotend(nextalongx));
  const SlotView<Test> slots{members_.data(), mx_.data(), my_.data(), mz_.data(), byslot};
  const auto end = static_cast<size_t>(slotend(cell));
  for (auto s = static_cast<size_t>(stretches_[static_cast<size_t>(cell)].first); s < end; ++s) {
    int32_t* at = out.room(rowend - s - 1 + rows.atoms);
    at = slots.pairsof(s, s + 1, rowend, at);
    for (size_t r = 0; r < rows.count; ++r) {
      at = slots.pairsof(s, rows.stretches[r].first, rows.stretches[r].second, at);
    }
    out.wrote(at);
    if (out.pairs() > most) return;
  }
}

bool BondGrid::allpairs(size_t most, Buffer<int32_t>& ends) const {
  if (radius_.empty()) return allpairs(most, ClassicBond{}, ends);
  return allpairs(most, RadiusBond{mradius_.data(), mpart_.data()}, ends);
}

template <class Test>
bool BondGrid::allpairs(size_t most, const Test& byslot, Buffer<int32_t>& ends) const {
  PairWriter out(ends);
  for (int32_t cell = 0; cell < offgrid_; ++cell) {
    pairswithin(cell, most, byslot, out);
    if (out.pairs() > most) return false;
  }
  // An atom off the grid meets every atom before it.
  const SlotView<Test> slots{members_.data(), mx_.data(), my_.data(), mz_.data(), byslot};
  for (auto s = static_cast<size_t>(stretches_[static_cast<size_t>(offgrid_)].first);
       s < static_cast<size_t>(count_); ++s) {
    out.wrote(slots.pairsof(s, 0, s, out.room(s)));
    if (out.pairs() > most) return false;
  }
  return true;
}
