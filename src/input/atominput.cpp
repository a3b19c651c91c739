// The instruction file reader: one pass over unit 1 up to "END" or the end of the file.
#include "input/atominput.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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

// An empty or indented line is a comment, never an atom: an atom name starts in column 1.
bool iscomment(const std::array<char, 4>& key) { return key[0] == ' ' || key[0] == '\t'; }

// "+file" includes a file, which the reader does not follow; its name is no atom name.
bool isinclude(const std::array<char, 4>& key) { return key[0] == '+'; }

bool continues(const std::array<char, 80>& card) {
  int32_t flag = 0;
  checkend(io::text(card), flag);
  return flag == 1;
}

// A continuation line is read only to be thrown away; one that holds "=" itself carries the
// record on to the next line (a restraint list over three lines). Returns the lines read.
template <class... V>
int32_t skipcontinuations(const io::Format& format, std::array<char, 80>& card, V&... fields) {
  int32_t skipped = 0;
  do {
    io::read(1, format, fields..., card);
    ++skipped;
  } while (continues(card));
  return skipped;
}

}  // namespace

void atominput(int32_t atomlimit, std::vector<int32_t>* atomlines) {
  std::array<char, 4> key{};
  std::array<char, 80> card{};
  size_t fill = 0;
  float cellsum = kCellSumAtStart;
  int32_t line = 0;
  par.natom = 0;

  while (io::readuntilend(1, "(a4,a)", key, card)) {
    ++line;
    if (iscomment(key) || isinclude(key)) continue;
    const std::array<char, 4> upper = uppercasekey(key);
    const std::string_view keyword = io::text(upper);
    if (keyword == "TITL") {
      storetitle(io::text(card), fill);
      continue;
    }
    if (keyword == "RESI") continue;
    const int32_t entry = insentry(keyword);
    if (entry == kEndEntry) return;
    if (entry > 0 || islaterinstruction(keyword)) {
      readinstruction(keyword, io::text(card), fill, cellsum);
      // A remark is free text: its "=" is a word like any other.
      if (keyword != "REM " && continues(card)) line += skipcontinuations("(a4,a)", card, key);
    } else {
      makeroom(par.natom + 1);
      readatom(io::text(key), io::text(card), cellsum, atomlimit);
      if (atomlines != nullptr) atomlines->push_back(line);
      if (continues(card)) line += skipcontinuations("(4x,a)", card);
    }
  }
}

void checkend(std::string_view card, int32_t& flag) {
  flag = card.substr(0, 80).find('=') == std::string_view::npos ? 0 : 1;
}
