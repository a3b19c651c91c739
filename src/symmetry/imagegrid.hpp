// A grid over the images of the atoms, periodic with the lattice or bounded by the atoms' box,
// so that an atom meets only the images near it, never all pairs of images.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

using Frame = std::array<std::array<double, 3>, 3>;  // grid fractions to Å

// One image, with its coordinates brought into the grid's box: its fractions in [0, 1), and
// the whole cells `shift` that were taken off them (none for a bounded grid).
struct GridImage {
  std::array<double, 3> fraction{};
  int32_t atom = 0;
  int32_t operation = 0;
  std::array<int32_t, 3> shift{0, 0, 0};
};

class ImageGrid {
 public:
  // Cells at least `reach` wide across, or wider where the images are spread thin.
  ImageGrid(const Frame& frame, bool periodic, double reach, const std::vector<GridImage>& images);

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

 private:
  std::array<int32_t, 3> cellof(const std::array<double, 3>& fraction) const;
  std::array<float, 3> position(const std::array<double, 3>& fraction) const;

  Frame frame_{};
  bool periodic_ = false;
  float reach2_ = 0.0f;
  std::array<int32_t, 3> cells_{1, 1, 1};  // along each axis
  std::array<int32_t, 3> span_{1, 1, 1};   // how many cells either side a search looks
  std::vector<int32_t> first_;             // by cell: its first slot; one more at the end
  std::vector<float> x_, y_, z_;           // by slot: the position in Å
  std::vector<int32_t> atom_, image_;      // by slot
};

namespace imagegrid {
inline int32_t floordiv(int32_t value, int32_t by) {
  const int32_t q = value / by;
  return q * by > value ? q - 1 : q;
}
}  // namespace imagegrid

template <class Visit>
void ImageGrid::near(const GridImage& from, int32_t lowest, Visit visit) const {
  const std::array<int32_t, 3> home = cellof(from.fraction);
  const std::array<float, 3> at = position(from.fraction);
  for (int32_t dc = -span_[2]; dc <= span_[2]; ++dc) {
    const int32_t c = home[2] + dc;
    const int32_t wc = imagegrid::floordiv(c, cells_[2]);
    if (!periodic_ && wc != 0) continue;
    for (int32_t db = -span_[1]; db <= span_[1]; ++db) {
      const int32_t b = home[1] + db;
      const int32_t wb = imagegrid::floordiv(b, cells_[1]);
      if (!periodic_ && wb != 0) continue;
      for (int32_t da = -span_[0]; da <= span_[0]; ++da) {
        const int32_t a = home[0] + da;
        const int32_t wa = imagegrid::floordiv(a, cells_[0]);
        if (!periodic_ && wa != 0) continue;
        // The images of a cell beyond the box's edge are those of the box's cell, moved by the
        // whole cells wa, wb, wc: the search point moves the other way instead.
        std::array<float, 3> p = at;
        if ((wa | wb | wc) != 0) {
          const std::array<float, 3> moved = position({static_cast<double>(-wa), static_cast<double>(-wb),
                                                       static_cast<double>(-wc)});
          p = {at[0] + moved[0], at[1] + moved[1], at[2] + moved[2]};
        }
        const float px = p[0];
        const float py = p[1];
        const float pz = p[2];
        const int32_t cell = ((c - wc * cells_[2]) * cells_[1] + (b - wb * cells_[1])) * cells_[0] + (a - wa * cells_[0]);
        const int32_t end = first_[static_cast<size_t>(cell) + 1];
        for (int32_t s = first_[static_cast<size_t>(cell)]; s < end; ++s) {
          const auto slot = static_cast<size_t>(s);
          if (atom_[slot] < lowest) continue;
          const float dx = px - x_[slot];
          const float dy = py - y_[slot];
          const float dz = pz - z_[slot];
          if (dx * dx + dy * dy + dz * dz < reach2_) visit(s, std::array<int32_t, 3>{wa, wb, wc});
        }
      }
    }
  }
}
