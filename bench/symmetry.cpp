// Generated crystals whose asymmetric unit is filled at a crystal's density: molecules of 20
// carbons (blocks of 5 x 2 x 2 sites 1.5 Å apart, 2.5 Å between molecules) in the slab of
// P2(1)/c that its operators copy onto the rest of the cell; and a network 1.5 Å apart in a
// wedge of an F-centred cubic cell with 192 operations. Each row times the search and the
// fragments through symmetry, beside the same without symmetry (the atoms as listed only, as
// --no-symmetry would have them) and, for information, today's table search (BondList by the
// same radii) alone.
#include "symmetry.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "model/cellgeometry.hpp"
#include "sort/bondlist.hpp"
#include "symmetry/symmetryfragments.hpp"
#include "symmetry/symmetryops.hpp"

namespace {

constexpr int32_t kRepeats = 15;
constexpr float kCarbon = 0.76f;
constexpr double kMostOverListed = 1.5;
constexpr double kMostCubicSeconds = 1.0;
constexpr double kMostLargeSeconds = 2.0;

struct Crystal {
  std::string name;
  CellValues cell{};
  std::vector<gemmi::Op> operations;
  std::vector<float> x, y, z, radius;
  std::vector<int32_t> part;
  std::vector<uint8_t> hydrogen;

  SymmetryAtoms atoms() const { return {x, y, z, radius, part, hydrogen}; }
  void add(const std::array<double, 3>& f) {
    x.push_back(static_cast<float>(f[0]));
    y.push_back(static_cast<float>(f[1]));
    z.push_back(static_cast<float>(f[2]));
    radius.push_back(kCarbon);
    part.push_back(0);
    hydrogen.push_back(0);
  }
};

// The fractions of a Cartesian point (the cell matrix is upper triangular).
std::array<double, 3> fractions(const CellMatrix& m, double cx, double cy, double cz) {
  const double w = cz / m[2][2];
  const double v = (cy - m[1][2] * w) / m[1][1];
  return {(cx - m[0][1] * v - m[0][2] * w) / m[0][0], v, w};
}

// Two layers of molecules in the slab 0 <= y < 1/4, 1.25 Å clear of its faces, so that the
// images in the neighbouring slabs stand 2.5 Å away; `along` molecules along a, as many rows
// along c as the count needs.
Crystal p21c(int32_t count, int32_t along) {
  constexpr double kPitchA = 8.5;
  constexpr double kPitchC = 4.0;
  const int32_t molecules = count / 20;
  const int32_t rows = (molecules / 2 + along - 1) / along;
  Crystal c;
  c.name = "P2(1)/c";
  c.cell = {static_cast<float>(kPitchA * along), 32.0f, static_cast<float>(kPitchC * rows), 90.0f, 95.0f, 90.0f};
  const CellMatrix m = cellgeometry(c.cell).amat;
  c.operations = alloperations(groupops(std::vector<SymmText>{{1, "-X, 1/2+Y, 1/2-Z"}}, Lattice{1, 0}));
  for (int32_t n = 0; n < molecules; ++n) {
    const double u = static_cast<double>(n / 2 % along) / along;
    const double w = static_cast<double>(n / 2 / along) / rows;
    const double y0 = 1.25 + 4.0 * (n % 2);
    const std::array<double, 3> origin{m[0][0] * u + m[0][2] * w, y0, m[2][2] * w};
    for (int32_t s = 0; s < 20; ++s) {
      c.add(fractions(m, origin[0] + 1.5 * (s % 5), origin[1] + 1.5 * (s / 5 % 2), origin[2] + 1.5 * (s / 10)));
    }
  }
  return c;
}

// A simple cubic network 1.5 Å apart in the wedge x >= y >= z >= 0 of Fm-3m's cell, which its
// 192 operations copy over the cell.
Crystal fm3m(int32_t count) {
  constexpr float kEdge = 108.0f;
  constexpr double kStep = 1.5;
  Crystal c;
  c.name = "Fm-3m";
  c.cell = {kEdge, kEdge, kEdge, 90.0f, 90.0f, 90.0f};
  const std::vector<SymmText> generators{{1, "-X, -Y, Z"}, {2, "-X, Y, -Z"}, {3, "Z, X, Y"}, {4, "Y, X, -Z"}};
  c.operations = alloperations(groupops(generators, Lattice{4, 0}));
  for (int32_t i = 0; static_cast<int32_t>(c.x.size()) < count; ++i) {
    for (int32_t j = 0; j <= i && static_cast<int32_t>(c.x.size()) < count; ++j) {
      for (int32_t k = 0; k <= j && static_cast<int32_t>(c.x.size()) < count; ++k) {
        c.add({(0.3 + kStep * i) / kEdge, (0.2 + kStep * j) / kEdge, (0.1 + kStep * k) / kEdge});
      }
    }
  }
  return c;
}

double timeof(const std::function<void()>& timed) {
  const auto start = std::chrono::steady_clock::now();
  timed();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

struct Row {
  double symmetry = 0;  // bonds and fragments through every operation
  double aslisted = 0;  // the same graph without symmetry: the atoms as listed only
  double listed = 0;    // today's table search among the atoms as listed, bonds only
  int32_t fragments = 0;
  int32_t polymers = 0;
};

// The three take turns, so that all of them meet the machine in the same state; best of each.
Row measure(const Crystal& c) {
  // Today's search takes the table: positions from 1, Cartesian.
  const CellMatrix m = cellgeometry(c.cell).amat;
  const auto n = static_cast<int32_t>(c.x.size());
  std::vector<float> x(static_cast<size_t>(n) + 1), y(x.size()), z(x.size());
  const BondRule rule{std::vector<float>(x.size(), kCarbon), std::vector<int32_t>(x.size(), 0)};
  for (size_t a = 0; a < c.x.size(); ++a) {
    const auto p = transformpoint(m, c.x[a], c.y[a], c.z[a]);
    x[a + 1] = p[0];
    y[a + 1] = p[1];
    z[a + 1] = p[2];
  }
  Row row;
  row.symmetry = row.aslisted = row.listed = 1e300;
  for (int32_t round = 0; round < kRepeats; ++round) {
    row.symmetry = std::min(row.symmetry, timeof([&] {
      const SymmetryFragments f = findfragments(SymmetryBonds::find(c.atoms(), c.cell, c.operations));
      row.fragments = f.count();
      row.polymers = static_cast<int32_t>(std::count(f.polymer.begin(), f.polymer.end(), 1));
    }));
    row.aslisted = std::min(row.aslisted, timeof([&] { findfragments(SymmetryBonds::aslisted(c.atoms(), c.cell)); }));
    row.listed = std::min(row.listed, timeof([&] { BondList::find(x, y, z, n, SIZE_MAX, rule); }));
  }
  return row;
}

void check(bool ok, const std::string& what, bool& met) {
  std::printf("  %-5s %s\n", ok ? "met" : "MISS", what.c_str());
  met = met && ok;
}

}  // namespace

bool benchsymmetry() {
  std::printf("\nBonds through symmetry, in this process (times in ms, best of %d):\n", kRepeats);
  std::printf("%-9s %7s %4s %10s %10s %8s %10s %10s\n", "group", "atoms", "ops", "symmetry", "as listed", "sym/list",
              "BondList", "fragments");
  const std::vector<Crystal> crystals{p21c(10000, 10), fm3m(2000), p21c(200000, 50)};
  std::vector<Row> rows;
  for (const Crystal& c : crystals) {
    rows.push_back(measure(c));
    const Row& r = rows.back();
    std::printf("%-9s %7zu %4zu %10.2f %10.2f %8.2f %10.2f %6d (%d polymer)\n", c.name.c_str(), c.x.size(),
                c.operations.size(), r.symmetry * 1e3, r.aslisted * 1e3, r.symmetry / r.aslisted, r.listed * 1e3,
                r.fragments, r.polymers);
    std::fflush(stdout);
  }
  std::printf("symmetry: bonds and fragments through every operation and lattice translation; as listed: the\n"
              "same without symmetry; BondList: today's search among the atoms as listed alone (no fragments)\n");
  bool met = true;
  char line[200];
  std::snprintf(line, sizeof line, "P2(1)/c 10000 atoms: symmetry / as listed = %.2f (at most %.1f)",
                rows[0].symmetry / rows[0].aslisted, kMostOverListed);
  check(rows[0].symmetry / rows[0].aslisted <= kMostOverListed, line, met);
  std::snprintf(line, sizeof line, "Fm-3m 2000 atoms, 192 operations: %.3f s (at most %.1f)", rows[1].symmetry,
                kMostCubicSeconds);
  check(rows[1].symmetry <= kMostCubicSeconds, line, met);
  std::snprintf(line, sizeof line, "P2(1)/c 200000 atoms: %.3f s (at most %.1f)", rows[2].symmetry, kMostLargeSeconds);
  check(rows[2].symmetry <= kMostLargeSeconds, line, met);
  std::printf("%s\n", met ? "All symmetry targets met." : "Some symmetry target missed.");
  return met;
}
