// The cells are cut along the grid's own axes, each at least the reach wide measured across
// (along the reciprocal direction), so that everything within the reach of a point lies in the
// cells `span_` either side of its own, however oblique the lattice.
#include "symmetry/imagegrid.hpp"

#include <algorithm>

namespace {

constexpr double kCellsPerImage = 2.0;
constexpr double kFewestCells = 64.0;
// Cell numbers stay well inside 32 bits however many images there are.
constexpr double kMostCells = 1 << 28;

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

bool ImageGrid::searchable(const Frame& frame, double reach) {
  const std::array<double, 3> across = acrossperangstrom(frame);
  return std::all_of(across.begin(), across.end(), [&](double a) { return std::isfinite(a) && reach * a <= kMostSpan; });
}

ImageGrid::ImageGrid(const Frame& frame, bool periodic, double reach, size_t images,
                     const std::vector<GridImage>& targets)
    : frame_(frame), periodic_(periodic), reach2_(static_cast<float>(reach * reach)) {
  const std::array<double, 3> across = acrossperangstrom(frame);
  std::array<double, 3> wanted{};
  for (size_t k = 0; k < 3; ++k) wanted[k] = std::clamp(std::floor(1.0 / (reach * across[k])), 1.0, 1.0e6);
  const double limit = std::min(kCellsPerImage * static_cast<double>(images) + kFewestCells, kMostCells);
  const double cells = wanted[0] * wanted[1] * wanted[2];
  const double thinning = cells > limit ? std::cbrt(cells / limit) : 1.0;
  for (size_t k = 0; k < 3; ++k) {
    cells_[k] = static_cast<int32_t>(std::max(1.0, std::floor(wanted[k] / thinning)));
    // A bounded grid of one cell along an axis is searched whole with a span of one.
    const double span = std::ceil(reach * across[k] * cells_[k]);
    span_[k] = static_cast<int32_t>(std::min(span, periodic ? static_cast<double>(kMostSpan) : 1.0 * cells_[k]));
  }
  markreached(targets);
}

void ImageGrid::hold(const std::vector<GridImage>& images) {
  const size_t total = reached_.size();
  std::vector<int32_t> cellofimage(images.size());
  first_.assign(total + 1, 0);
  for (size_t i = 0; i < images.size(); ++i) {
    cellofimage[i] = cellindex(cellof(images[i].fraction));
    ++first_[static_cast<size_t>(cellofimage[i]) + 1];
  }
  for (size_t c = 1; c <= total; ++c) first_[c] += first_[c - 1];
  std::vector<int32_t> next(first_.begin(), first_.end() - 1);
  x_.resize(images.size());
  y_.resize(images.size());
  z_.resize(images.size());
  atom_.resize(images.size());
  image_.resize(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const auto slot = static_cast<size_t>(next[static_cast<size_t>(cellofimage[i])]++);
    const std::array<float, 3> p = position(images[i].fraction);
    x_[slot] = p[0];
    y_[slot] = p[1];
    z_[slot] = p[2];
    atom_[slot] = images[i].atom;
    image_[slot] = static_cast<int32_t>(i);
  }
}

// The cells holding targets, widened by the search's span along each axis in turn (round the
// lattice when periodic).
void ImageGrid::markreached(const std::vector<GridImage>& targets) {
  const auto total = static_cast<size_t>(cells_[0]) * static_cast<size_t>(cells_[1]) * static_cast<size_t>(cells_[2]);
  std::vector<uint8_t> mark(total, 0);
  for (const GridImage& target : targets) mark[static_cast<size_t>(cellindex(cellof(target.fraction)))] = 1;
  std::vector<uint8_t> widened(total, 0);
  for (size_t axis = 0; axis < 3; ++axis) {
    std::fill(widened.begin(), widened.end(), 0);
    const int32_t n = cells_[axis];
    for (int32_t c = 0; c < cells_[2]; ++c) {
      for (int32_t b = 0; b < cells_[1]; ++b) {
        for (int32_t a = 0; a < cells_[0]; ++a) {
          std::array<int32_t, 3> at{a, b, c};
          if (mark[static_cast<size_t>(cellindex(at))] == 0) continue;
          const int32_t home = at[axis];
          for (int32_t d = -std::min(span_[axis], n); d <= std::min(span_[axis], n); ++d) {
            int32_t to = home + d;
            if (!periodic_ && (to < 0 || to >= n)) continue;
            to = (to % n + n) % n;
            at[axis] = to;
            widened[static_cast<size_t>(cellindex(at))] = 1;
          }
        }
      }
    }
    std::swap(mark, widened);
  }
  reached_ = std::move(mark);
}

std::array<float, 3> ImageGrid::position(const std::array<double, 3>& f) const {
  const Frame& m = frame_;
  return {static_cast<float>(m[0][0] * f[0] + m[0][1] * f[1] + m[0][2] * f[2]),
          static_cast<float>(m[1][0] * f[0] + m[1][1] * f[1] + m[1][2] * f[2]),
          static_cast<float>(m[2][0] * f[0] + m[2][1] * f[1] + m[2][2] * f[2])};
}
