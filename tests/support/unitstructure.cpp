// Each carbon with what hangs on it is one unit of lines (a free hydrogen is a unit of its
// own); the units are shuffled and written with the RESI lines they need.
#include "support/unitstructure.hpp"

#include <array>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr float kCell = 80.0f;          // cubic, Å; molecules lie well inside it
constexpr float kMoleculeSpacing = 14.0f;
constexpr int32_t kStrayResidue = 99;
constexpr std::array<int32_t, 6> kChainLengths{3, 9, 16, 31, 44, 6};

struct Block {
  int32_t residue = 0;
  std::vector<std::string> lines;
};

struct Writer {
  std::mt19937 random;
  int32_t carbons = 0;
  int32_t hydrogens = 0;
  std::vector<Block> blocks;

  uint32_t pick(uint32_t count) { return random() % count; }

  // The name is formatted with the line: g++ 12 takes a number's text prefixed with its
  // letter for a copy beyond any object (-Wstringop-overflow).
  static std::string atom(char element, int32_t number, int32_t sfac, float x, float y, float z, const char* tail) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%d", element, number);
    char line[160];
    std::snprintf(line, sizeof line, "%-5s %d %10.6f %10.6f %10.6f %s", name, sfac, x / kCell, y / kCell, z / kCell,
                  tail);
    return line;
  }
  std::string carbon(float x, float y, float z, const char* tail = "11.00000 0.03") {
    return atom('C', ++carbons, 1, x, y, z, tail);
  }
  std::string hydrogen(float x, float y, float z, const char* tail) { return atom('H', ++hydrogens, 2, x, y, z, tail); }

  // One carbon of a chain at (x, y, z); `side` is +1 or -1, the side its hydrogens point to.
  void site(int32_t residue, float x, float y, float z, float side) {
    Block block{residue, {}};
    // Hydrogens point away from the chain, across its direction (0.5, 0, 0.866).
    const float hx = x + side * 0.85f;
    const float hz = z - side * 0.49f;
    switch (pick(6)) {
      case 0:
        block.lines = {carbon(x, y, z)};
        break;
      case 1:
        block.lines = {carbon(x, y, z), "AFIX 43", hydrogen(hx, y, hz, "11.00000 -1.20000"), "AFIX 0"};
        break;
      case 2:
        block.lines = {carbon(x, y, z), "AFIX 137", hydrogen(hx, y, hz, "11.00000 -1.50000"),
                       hydrogen(x + side * 0.45f, y + 0.8f, z - side * 0.26f, "11.00000 -1.50000"),
                       hydrogen(x + side * 0.45f, y - 0.8f, z - side * 0.26f, "11.00000 -1.50000"), "AFIX 0"};
        break;
      case 3:
        block.lines = {carbon(x, y, z), hydrogen(hx, y, hz, "11.00000 -1.20000")};
        break;
      case 4:
        block.lines = {carbon(x, y, z)};
        // Now and then the hydrogen is filed under another residue, as a careless edit does.
        blocks.push_back({pick(4) == 0 ? kStrayResidue - residue : residue, {hydrogen(hx, y, hz, "11.00000 0.05")}});
        break;
      default:
        block.lines = {"PART 1", carbon(x, y, z - 0.2f, "21.00000 0.03"), "PART 2",
                       carbon(x, y, z + 0.2f, "-21.00000 0.03"), "PART 0"};
        break;
    }
    blocks.push_back(std::move(block));
  }

  void molecule(int32_t index, int32_t length, int32_t residue) {
    const float x0 = 4.0f + kMoleculeSpacing * static_cast<float>(index % 4);
    const float y0 = 4.0f + kMoleculeSpacing * static_cast<float>(index / 4 % 4);
    const float z0 = 4.0f + kMoleculeSpacing * static_cast<float>(index / 16);
    // Rows of up to ten carbons 1.46 Å apart, rows 2.2 Å apart, joined at alternate ends.
    for (int32_t i = 0; i < length; ++i) {
      const int32_t row = i / 10;
      const int32_t step = row % 2 == 0 ? i % 10 : 9 - i % 10;
      const float side = i % 2 == 0 ? 1.0f : -1.0f;
      site(residue, x0 + 1.25f * static_cast<float>(step) * 0.5f, y0 + 0.375f * (1.0f - side) + 2.2f * static_cast<float>(row),
           z0 + 1.25f * static_cast<float>(step) * 0.866f, side);
    }
  }

  void shuffle() {
    for (size_t i = blocks.size(); i > 1; --i) std::swap(blocks[i - 1], blocks[pick(static_cast<uint32_t>(i))]);
  }

  std::string text() const {
    std::string out = "TITL generated\nCELL 0.71073 80 80 80 90 90 90\nZERR 4 0.01 0.01 0.01 0 0 0\nLATT 1\n"
                      "SFAC C H\nUNIT 1 1\nL.S. 4\nFVAR 1.0 0.6\n";
    int32_t residue = 0;
    for (const Block& block : blocks) {
      if (block.residue != residue) out += block.residue == 0 ? "RESI 0\n" : "RESI " + std::to_string(block.residue) + " MOL\n";
      residue = block.residue;
      for (const std::string& line : block.lines) out += line + "\n";
    }
    if (residue != 0) out += "RESI 0\n";
    out += "Q1    1   0.500000   0.500000   0.500000 11.00000 0.05 1.21\n";
    out += "Q2    1   0.010000   0.020000   0.030000 11.00000 0.05 0.93\n";
    return out + "HKLF 4\nEND\n";
  }
};

}  // namespace

std::string unitstructure(uint32_t seed, int32_t molecules) {
  Writer writer{std::mt19937(seed), 0, 0, {}};
  for (int32_t m = 0; m < molecules; ++m) {
    const int32_t length = kChainLengths[writer.pick(kChainLengths.size())];
    writer.molecule(m, length, m % 3 == 1 ? m + 1 : 0);
  }
  writer.shuffle();
  return writer.text();
}
