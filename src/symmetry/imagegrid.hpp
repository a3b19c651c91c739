// A grid over the images of the atoms, periodic with the lattice or bounded by the atoms' box,
// so that an atom meets only the images near it, never all pairs of images. Only the cells
// that hold images are kept, in a hash table unless they fill most of the grid: a structure that
// fills a thin slab or a corner of a large cell costs no more than one that fills it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

using Frame = std::array<std::array<double, 3>, 3>;  // grid fractions to Å

// A search looks at most this many cells either side of its own.
inline constexpr int32_t kMostSpan = 8;
// The slots of a cell are tested this many at a time, in lanes of four (one vector register).
inline constexpr int32_t kChunk = 64;
inline constexpr int32_t kLanes = 4;
using FloatLanes = float __attribute__((vector_size(sizeof(float) * kLanes)));
using IntLanes = int32_t __attribute__((vector_size(sizeof(int32_t) * kLanes)));

// One image, with its coordinates brought into the grid's box: its fractions in [0, 1), and
// the whole cells `shift` that were taken off them (none for a bounded grid).
struct GridImage {
  std::array<double, 3> fraction{};
  int32_t atom = 0;
  int32_t operation = 0;
  std::array<int32_t, 3> shift{0, 0, 0};
};

// Cells by their number: a plain array by number when the numbers run below a few times the
// entries (a structure that fills its grid), else open addressing, the number and a value per
// entry (one that fills a thin slab or a corner of it).
class CellTable {
 public:
  // Room for `entries` cells whose numbers run from 0 below `numbers` (0: unknown).
  void reserve(size_t entries, int64_t numbers = 0);
  // The value of `cell`, or -1.
  int32_t find(int64_t cell) const {
    if (dense_) return values_[static_cast<size_t>(cell)];
    for (size_t at = slotof(cell);; at = (at + 1) & mask_) {
      if (cells_[at] == cell) return values_[at];
      if (cells_[at] < 0) return -1;
    }
  }
  // Adds `cell` with `value` unless it is there; its value either way.
  int32_t add(int64_t cell, int32_t value);
  size_t size() const { return used_; }

 private:
  size_t slotof(int64_t cell) const {
    return static_cast<size_t>((static_cast<uint64_t>(cell) * 0x9E3779B97F4A7C15ULL) >> shift_);
  }
  std::vector<int64_t> cells_;
  std::vector<int32_t> values_;
  size_t mask_ = 0;
  int32_t shift_ = 64;
  size_t used_ = 0;
  bool dense_ = false;
};

class ImageGrid {
 public:
  // Cells at least `reach` wide across. Searches start from `targets`, the images of the
  // atoms as listed.
  ImageGrid(const Frame& frame, bool periodic, double reach, const std::vector<GridImage>& targets);

  // Whether a search from a target can reach an image here: only such images need be held.
  bool reached(const GridImage& image) const { return reached_.find(cellnumber(cellof(image.fraction))) >= 0; }

  // Holds the images (the targets among them), replacing any held before.
  void hold(const std::vector<GridImage>& images);

  // Whether a search of `reach` over the frame stays within a few of its widths: a lattice
  // far narrower than a bond would have the search wrap round it without end.
  static bool searchable(const Frame& frame, double reach);

  // Calls visit(slot, cells) for each image held in slots that lies within the reach of the
  // image `from` moved by the whole cells `cells` (periodic grids only), by an estimate in
  // float. Images of atoms below `lowest` are passed over.
  template <class Visit>
  void near(const GridImage& from, int32_t lowest, Visit visit) const;

  // The image held in `slot`, as it was given.
  int32_t imageat(int32_t slot) const { return image_[static_cast<size_t>(slot)]; }
  // The atom whose image is held in `slot`.
  int32_t atomat(int32_t slot) const { return atom_[static_cast<size_t>(slot)]; }

  // The number of the cell an image falls in: searches in the order of these numbers stay
  // among the same few cells from one to the next.
  int64_t cellat(const GridImage& image) const { return cellnumber(cellof(image.fraction)); }

 private:
  std::array<int32_t, 3> cellof(const std::array<double, 3>& fraction) const {
    std::array<int32_t, 3> c{};
    for (size_t k = 0; k < 3; ++k) c[k] = static_cast<int32_t>(std::clamp(fraction[k] * cells_[k], 0.0, cells_[k] - 1.0));
    return c;
  }
  int64_t cellcount() const { return static_cast<int64_t>(cells_[0]) * cells_[1] * cells_[2]; }
  int64_t cellnumber(const std::array<int32_t, 3>& c) const {
    return (static_cast<int64_t>(c[2]) * cells_[1] + c[1]) * cells_[0] + c[0];
  }
  void markreached(const std::vector<GridImage>& targets);
  // The four slots from s on.
  static FloatLanes lanesof(const std::vector<float>& values, int32_t s) {
    FloatLanes out;
    std::memcpy(&out, values.data() + s, sizeof out);
    return out;
  }
  static IntLanes lanesof(const std::vector<int32_t>& values, int32_t s) {
    IntLanes out;
    std::memcpy(&out, values.data() + s, sizeof out);
    return out;
  }
  // Visits the slots [begin, end) within reach of p, of atoms from `lowest` on.
  template <class Visit>
  void scan(int32_t begin, int32_t end, const std::array<float, 3>& p, int32_t lowest, const std::array<int32_t, 3>& cells,
            Visit& visit) const;
  std::array<float, 3> position(const std::array<double, 3>& fraction) const;
  // The images of a cell beyond the box's edge are those of the box's cell, moved by the whole
  // cells wa, wb, wc: the search point moves the other way instead.
  std::array<float, 3> moved(const std::array<float, 3>& at, int32_t wa, int32_t wb, int32_t wc) const {
    if ((wa | wb | wc) == 0) return at;
    const std::array<float, 3> by = position({-1.0 * wa, -1.0 * wb, -1.0 * wc});
    return {at[0] + by[0], at[1] + by[1], at[2] + by[2]};
  }

  Frame frame_{};
  bool periodic_ = false;
  float reach2_ = 0.0f;
  std::array<int32_t, 3> cells_{1, 1, 1};  // along each axis
  std::array<int32_t, 3> span_{1, 1, 1};   // how many cells either side a search looks
  CellTable held_;                         // by cell that holds images: its index in first_
  std::vector<int32_t> first_;             // by held cell: its first slot; one more at the end
  // By slot, with kLanes - 1 slots more at the end, so that the last lanes can be read whole.
  std::vector<float> x_, y_, z_;           // the position in Å
  std::vector<int32_t> atom_, image_;
  CellTable reached_;                      // the cells within a search's reach of a target
};

template <class Visit>
void ImageGrid::near(const GridImage& from, int32_t lowest, Visit visit) const {
  const std::array<int32_t, 3> home = cellof(from.fraction);
  const std::array<float, 3> at = position(from.fraction);
  // Along each axis, the cells searched: index within the box and whole cells wrapped.
  std::array<std::array<std::pair<int32_t, int32_t>, kMostSpan * 2 + 1>, 3> steps{};
  std::array<int32_t, 3> count{};
  for (size_t k = 0; k < 3; ++k) {
    for (int32_t d = -span_[k]; d <= span_[k]; ++d) {
      int32_t index = home[k] + d;
      int32_t wrap = 0;
      while (index < 0) index += cells_[k], --wrap;
      while (index >= cells_[k]) index -= cells_[k], ++wrap;
      if (periodic_ || wrap == 0) steps[k][static_cast<size_t>(count[k]++)] = {index, wrap};
    }
  }
  for (int32_t sc = 0; sc < count[2]; ++sc) {
    const auto [c, wc] = steps[2][static_cast<size_t>(sc)];
    for (int32_t sb = 0; sb < count[1]; ++sb) {
      const auto [b, wb] = steps[1][static_cast<size_t>(sb)];
      // Neighbouring cells along a with one wrap have their slots side by side: one scan
      // covers them from the first that holds images to the last.
      for (int32_t sa = 0; sa < count[0];) {
        const int32_t wa = steps[0][static_cast<size_t>(sa)].second;
        int32_t first = -1, last = -1;
        for (; sa < count[0] && steps[0][static_cast<size_t>(sa)].second == wa; ++sa) {
          const int32_t cell = held_.find(cellnumber({steps[0][static_cast<size_t>(sa)].first, b, c}));
          if (cell < 0) continue;
          if (first < 0) first = cell;
          last = cell;
        }
        if (first < 0) continue;
        scan(first_[static_cast<size_t>(first)], first_[static_cast<size_t>(last) + 1], moved(at, wa, wb, wc), lowest,
             {wa, wb, wc}, visit);
      }
    }
  }
}

// The slots that pass are noted without a branch, four tests at once: about half fail each
// test at random, which a branch per test would mispredict. Lanes beyond `end` are read (the
// arrays run on) but never pass.
template <class Visit>
void ImageGrid::scan(int32_t begin, int32_t end, const std::array<float, 3>& p, int32_t lowest,
                     const std::array<int32_t, 3>& cells, Visit& visit) const {
  const IntLanes lane{0, 1, 2, 3};
  for (int32_t s = begin; s < end;) {
    std::array<int32_t, kChunk> passed;
    size_t passes = 0;
    for (const int32_t last = std::min(end, s + kChunk); s < last; s += kLanes) {
      const FloatLanes dx = p[0] - lanesof(x_, s);
      const FloatLanes dy = p[1] - lanesof(y_, s);
      const FloatLanes dz = p[2] - lanesof(z_, s);
      const IntLanes ok = (lanesof(atom_, s) >= lowest) & (dx * dx + dy * dy + dz * dz < reach2_) & (lane + s < last);
      for (int32_t k = 0; k < kLanes; ++k) {
        passed[passes] = s + k;
        passes += static_cast<size_t>(ok[k] & 1);
      }
    }
    for (size_t i = 0; i < passes; ++i) visit(passed[i], cells);
  }
}
