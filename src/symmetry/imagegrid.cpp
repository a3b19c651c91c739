// The cells are cut along the grid's own axes, each at least the reach wide measured across
// (along the reciprocal direction), so that everything within the reach of a point lies in the
// cells `span_` either side of its own, however oblique the lattice.
#include "symmetry/imagegrid.hpp"

#include <algorithm>
#include <bit>

#include "model/bykey.hpp"

namespace {

// Cell numbers stay well inside 64 bits however fine the grid.
constexpr double kMostCellsPerAxis = 1.0e6;
// A cell table is an array by number while it holds at least one cell in this many, or when
// the grid is this small whatever it holds.
constexpr size_t kMostDenseOverEntries = 4;
constexpr size_t kAlwaysDense = 4096;

// The length of each row of the inverse of the upper triangular `frame`: how many grid
// fractions one Å spans across each pair of axes.
std::array<double, 3> acrossperangstrom(const Frame& m) {
  const double i00 = 1.0 / m[0][0];
  const double i11 = 1.0 / m[1][1];
  const double i22 = 1.0 / m[2][2];
  const double i01 = -m[0][1] * i00 * i11;
  const double i12 = -m[1][2] * i11 * i22;
  const double i02 = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * i00 * i11 * i22;
  return {std::sqrt(i00 * i00 + i01 * i01 + i02 * i02), std::sqrt(i11 * i11 + i12 * i12), std::fabs(i22)};
}

}  // namespace

void CellTable::reserve(size_t entries, int64_t numbers) {
  dense_ = numbers > 0 && numbers <= static_cast<int64_t>(std::max<size_t>(kMostDenseOverEntries * entries, kAlwaysDense));
  if (dense_) {
    cells_.clear();
    values_.assign(static_cast<size_t>(numbers), -1);
    used_ = 0;
    return;
  }
  const size_t size = std::bit_ceil(std::max<size_t>(2 * entries, 16));
  cells_.assign(size, -1);
  values_.assign(size, -1);
  mask_ = size - 1;
  shift_ = 64 - std::countr_zero(size);
  used_ = 0;
}

int32_t CellTable::add(int64_t cell, int32_t value) {
  if (dense_) {
    int32_t& held = values_[static_cast<size_t>(cell)];
    if (held < 0) {
      held = value;
      ++used_;
    }
    return held;
  }
  if (2 * (used_ + 1) > cells_.size()) {
    const std::vector<int64_t> cells = std::move(cells_);
    const std::vector<int32_t> values = std::move(values_);
    reserve(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
      if (cells[i] >= 0) add(cells[i], values[i]);
    }
  }
  size_t at = slotof(cell);
  for (; cells_[at] >= 0; at = (at + 1) & mask_) {
    if (cells_[at] == cell) return values_[at];
  }
  cells_[at] = cell;
  values_[at] = value;
  ++used_;
  return value;
}

bool ImageGrid::searchable(const Frame& frame, double reach) {
  const std::array<double, 3> across = acrossperangstrom(frame);
  return std::all_of(across.begin(), across.end(), [&](double a) { return std::isfinite(a) && reach * a <= kMostSpan; });
}

ImageGrid::ImageGrid(const Frame& frame, bool periodic, double reach, const std::vector<GridImage>& targets)
    : frame_(frame), periodic_(periodic), reach2_(static_cast<float>(reach * reach)) {
  const std::array<double, 3> across = acrossperangstrom(frame);
  for (size_t k = 0; k < 3; ++k) {
    cells_[k] = static_cast<int32_t>(std::clamp(std::floor(1.0 / (reach * across[k])), 1.0, kMostCellsPerAxis));
    // A bounded grid of one cell along an axis is searched whole with a span of one.
    const double span = std::ceil(reach * across[k] * cells_[k]);
    span_[k] = static_cast<int32_t>(std::min(span, periodic ? static_cast<double>(kMostSpan) : 1.0 * cells_[k]));
  }
  markreached(targets);
}

// The cells are numbered in their own order, so that the slots of neighbouring cells stand
// near each other in memory.
void ImageGrid::hold(const std::vector<GridImage>& images) {
  std::vector<int64_t> numbers(images.size());
  for (size_t i = 0; i < images.size(); ++i) numbers[i] = cellnumber(cellof(images[i].fraction));
  const std::vector<int32_t> byslot = bykey(numbers);
  const auto newcell = [&](size_t slot) {
    return slot == 0 || numbers[static_cast<size_t>(byslot[slot])] != numbers[static_cast<size_t>(byslot[slot - 1])];
  };
  size_t cells = 0;
  for (size_t slot = 0; slot < byslot.size(); ++slot) cells += newcell(slot) ? 1 : 0;
  held_.reserve(cells, cellcount());
  first_.clear();
  first_.reserve(cells + 1);
  const size_t slots = images.size() + kLanes - 1;
  x_.assign(slots, 0.0f);
  y_.assign(slots, 0.0f);
  z_.assign(slots, 0.0f);
  atom_.assign(slots, -1);
  image_.assign(slots, -1);
  for (size_t slot = 0; slot < byslot.size(); ++slot) {
    const auto i = static_cast<size_t>(byslot[slot]);
    if (newcell(slot)) {
      held_.add(numbers[i], static_cast<int32_t>(first_.size()));
      first_.push_back(static_cast<int32_t>(slot));
    }
    const std::array<float, 3> p = position(images[i].fraction);
    x_[slot] = p[0];
    y_[slot] = p[1];
    z_[slot] = p[2];
    atom_[slot] = images[i].atom;
    image_[slot] = static_cast<int32_t>(i);
  }
  first_.push_back(static_cast<int32_t>(images.size()));
}

// The cells holding targets, widened by the search's span along each axis (round the lattice
// when periodic).
void ImageGrid::markreached(const std::vector<GridImage>& targets) {
  CellTable seen;
  seen.reserve(targets.size(), cellcount());
  std::vector<std::array<int32_t, 3>> homes;
  for (const GridImage& target : targets) {
    const std::array<int32_t, 3> home = cellof(target.fraction);
    if (seen.add(cellnumber(home), static_cast<int32_t>(homes.size())) == static_cast<int32_t>(homes.size())) {
      homes.push_back(home);
    }
  }
  // Along each axis, the offsets whose cells differ: round the lattice, never more than the
  // axis has cells.
  std::array<std::vector<int32_t>, 3> offsets;
  for (size_t k = 0; k < 3; ++k) {
    const int32_t n = cells_[k];
    const int32_t reach = std::min(span_[k], n);
    for (int32_t d = -reach; d <= reach && (!periodic_ || static_cast<int32_t>(offsets[k].size()) < n); ++d) {
      offsets[k].push_back(d);
    }
  }
  reached_.reserve(homes.size() * 4, cellcount());
  // Along each axis, the cells an offset reaches from a home: round the lattice when periodic
  // (an offset is never more than the axis has cells), else only those inside.
  std::array<std::vector<int32_t>, 3> along;
  auto reachedalong = [&](size_t k, int32_t home) {
    along[k].clear();
    const int32_t n = cells_[k];
    for (const int32_t d : offsets[k]) {
      const int32_t to = home + d;
      if (to >= 0 && to < n) {
        along[k].push_back(to);
      } else if (periodic_) {
        along[k].push_back(to < 0 ? to + n : to - n);
      }
    }
  };
  for (const std::array<int32_t, 3>& home : homes) {
    for (size_t k = 0; k < 3; ++k) reachedalong(k, home[k]);
    for (const int32_t c : along[2]) {
      for (const int32_t b : along[1]) {
        for (const int32_t a : along[0]) reached_.add(cellnumber({a, b, c}), 0);
      }
    }
  }
}

std::array<float, 3> ImageGrid::position(const std::array<double, 3>& f) const {
  const Frame& m = frame_;
  return {static_cast<float>(m[0][0] * f[0] + m[0][1] * f[1] + m[0][2] * f[2]),
          static_cast<float>(m[1][0] * f[0] + m[1][1] * f[1] + m[1][2] * f[2]),
          static_cast<float>(m[2][0] * f[0] + m[2][1] * f[1] + m[2][2] * f[2])};
}
