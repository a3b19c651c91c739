// Generated structures. Every bond is 1.5 or 1.8 Å and every non-bonded pair is at least
// 2.1 Å apart, so the rounding of the written fractional coordinates cannot change a bond.
#include "structures.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

constexpr float kBond = 1.5f;
constexpr uint32_t kSeed = 20240605;

// The first `count` sites of a side x side x ... block of a simple cubic lattice, x fastest.
std::vector<Site> block(int32_t count, int32_t xside, int32_t yside) {
  std::vector<Site> sites;
  for (int32_t i = 0; i < count; ++i) {
    sites.push_back({kBond * static_cast<float>(i % xside),
                     kBond * static_cast<float>(i / xside % yside),
                     kBond * static_cast<float>(i / (xside * yside))});
  }
  return sites;
}

// Molecule m of a cubic arrangement of molecules 12 Å apart.
std::vector<Site> molecule(int32_t m, int32_t perside, std::mt19937& rng) {
  constexpr float kSpacing = 12.0f;
  std::vector<Site> sites = block(20, 5, 2);
  const float ox = kSpacing * static_cast<float>(m % perside);
  const float oy = kSpacing * static_cast<float>(m / perside % perside);
  const float oz = kSpacing * static_cast<float>(m / (perside * perside));
  for (Site& s : sites) s = {s.x + ox, s.y + oy, s.z + oz};
  std::shuffle(sites.begin(), sites.end(), rng);
  return sites;
}

int32_t cuberoot(int32_t count) {
  return static_cast<int32_t>(std::ceil(std::cbrt(static_cast<double>(count)) - 1e-9));
}

}  // namespace

std::vector<Site> shufflednetwork(int32_t count) {
  const int32_t side = cuberoot(count);
  std::vector<Site> sites = block(count, side, side);
  std::mt19937 rng(kSeed);
  std::shuffle(sites.begin(), sites.end(), rng);
  return sites;
}

std::vector<Site> molecules(int32_t count) {
  const int32_t molecules = count / 20;
  const int32_t perside = cuberoot(molecules);
  std::mt19937 rng(kSeed);
  std::vector<Site> sites;
  for (int32_t m = 0; m < molecules; ++m) {
    const std::vector<Site> one = molecule(m, perside, rng);
    sites.insert(sites.end(), one.begin(), one.end());
  }
  return sites;
}

std::vector<Site> interleavedmolecules(int32_t count) {
  std::vector<Site> sites = molecules(count);
  std::mt19937 rng(kSeed + 1);
  std::shuffle(sites.begin(), sites.end(), rng);
  return sites;
}

// Rows of 100 atoms along x, 3 Å apart in y; the chain turns through one atom standing 1.0 Å
// beyond the row's end and halfway to the next row (1.8 Å from both row ends).
std::vector<Site> reversedchain(int32_t count) {
  constexpr int32_t kRow = 100;
  constexpr float kRowGap = 3.0f;
  std::vector<Site> sites;
  for (int32_t row = 0; static_cast<int32_t>(sites.size()) < count; ++row) {
    const bool forward = row % 2 == 0;
    const float y = kRowGap * static_cast<float>(row);
    for (int32_t i = 0; i < kRow && static_cast<int32_t>(sites.size()) < count; ++i) {
      sites.push_back({kBond * static_cast<float>(forward ? i : kRow - 1 - i), y, 0.0f});
    }
    const float turnx = forward ? kBond * (kRow - 1) + 1.0f : -1.0f;
    if (static_cast<int32_t>(sites.size()) < count) sites.push_back({turnx, y + kRowGap / 2, 0.0f});
  }
  std::reverse(sites.begin(), sites.end());
  return sites;
}

namespace {

std::string headof(const std::string& title, const std::vector<Site>& sites, float& cell) {
  float extent = 0.0f;
  for (const Site& s : sites) extent = std::max({extent, s.x, s.y, s.z});
  cell = extent + 10.0f;  // 5 Å of margin on each side
  char line[160];
  std::snprintf(line, sizeof line, "TITL %s\nCELL 0.71073 %.4f %.4f %.4f 90 90 90\n", title.c_str(), cell, cell, cell);
  return line + ("ZERR 4 0.001 0.001 0.001 0 0 0\nLATT 1\nSFAC C\nUNIT " + std::to_string(sites.size()) + "\nL.S. 4\nFVAR 1.0\n");
}

}  // namespace

std::string residuefile(const std::string& title, const std::vector<Site>& sites, int32_t permolecule) {
  float cell = 0.0f;
  std::string text = headof(title, sites, cell);
  char line[160];
  for (size_t i = 0; i < sites.size(); ++i) {
    const auto place = static_cast<int32_t>(i % static_cast<size_t>(permolecule));
    if (place == 0) text += "RESI MOL " + std::to_string(i / static_cast<size_t>(permolecule) + 1) + "\n";
    const Site& s = sites[i];
    std::snprintf(line, sizeof line, "C%-5d 1 %.7f %.7f %.7f 11.00000 0.05000\n", place + 1, (s.x + 5.0f) / cell,
                  (s.y + 5.0f) / cell, (s.z + 5.0f) / cell);
    text += line;
  }
  return text + "HKLF 4\nEND\n";
}

std::string resultfile(const std::string& title, const std::vector<Site>& sites) {
  float cell = 0.0f;
  std::string text = headof(title, sites, cell);
  char line[160];
  for (size_t i = 0; i < sites.size(); ++i) {
    const Site& s = sites[i];
    std::snprintf(line, sizeof line, "C%-5zu 1 %.7f %.7f %.7f 11.00000 0.05000\n", i + 1,
                  (s.x + 5.0f) / cell, (s.y + 5.0f) / cell, (s.z + 5.0f) / cell);
    text += line;
  }
  return text + "HKLF 4\nEND\n";
}
