// The instruction file reader: one pass over unit 1 up to "END" or the end of the file.
#include "input/atominput.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/alan.hpp"
#include "input/atomline.hpp"
#include "input/headertext.hpp"
#include "input/keywords.hpp"
#include "model/blocks.hpp"
#include "model/integerpart.hpp"
#include "records/statements.hpp"

namespace {

// Before any cell is read the sum stays below the threshold that marks a real cell.
constexpr float kCellSumAtStart = 2.9999f;

// The numbers of a whole instruction card.
ScanValues scannedcard(std::string_view card) {
  ScanValues values;
  int32_t count = 0;
  alan(values, count, 1, 80, card);
  return values;
}

// The first value of the card is the wavelength, which the run does not use.
void interpretcell(std::string_view card, float& cellsum) {
  const ScanValues values = scannedcard(card);
  clc.cella = values[1];
  clc.cellb = values[2];
  clc.cellc = values[3];
  clc.alpha = values[4];
  clc.beta = values[5];
  clc.gamma = values[6];
  cellsum = clc.cella + clc.cellb + clc.cellc;
}

// A keyword line: Z, the header text and the cell; the caller handles its continuation.
void readinstruction(std::string_view key, std::string_view card, size_t& fill, float& cellsum) {
  if (key == "ZERR") mx.nz = integerpart(scannedcard(card)[0] + 0.5f);
  if (!issaved(key)) return;
  saveline(key, card, fill);
  if (key == "CELL") interpretcell(card, cellsum);
}

// Blanks and TABs alone in the key field: an indented or empty line, never an atom.
bool isblankkey(std::string_view key) { return key.find_first_not_of(" \t") == std::string_view::npos; }

bool continues(const std::array<char, 80>& card) {
  int32_t flag = 0;
  checkend(io::text(card), flag);
  return flag == 1;
}

}  // namespace

void atominput(int32_t atomlimit) {
  std::array<char, 4> key{};
  std::array<char, 80> card{};
  size_t fill = 0;
  float cellsum = kCellSumAtStart;
  par.natom = 0;

  while (io::readuntilend(1, "(a4,a)", key, card)) {
    if (isblankkey(io::text(key))) continue;
    const std::array<char, 4> upper = uppercasekey(key);
    const std::string_view keyword = io::text(upper);
    if (keyword == "TITL") {
      storetitle(io::text(card), fill);
      continue;
    }
    if (keyword == "RESI") continue;
    const int32_t entry = insentry(keyword);
    if (entry == kEndEntry) return;
    // A continuation line is read only to be thrown away.
    if (entry > 0 || islaterinstruction(keyword)) {
      readinstruction(keyword, io::text(card), fill, cellsum);
      if (continues(card)) io::read(1, "(a4,a)", key, card);
    } else {
      makeroom(par.natom + 1);
      readatom(io::text(key), io::text(card), cellsum, atomlimit);
      if (continues(card)) io::read(1, "(4x,a)", card);
    }
  }
}

void checkend(std::string_view card, int32_t& flag) {
  flag = card.substr(0, 80).find('=') == std::string_view::npos ? 0 : 1;
}
