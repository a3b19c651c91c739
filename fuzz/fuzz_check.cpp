// The command line's input checks on arbitrary file bytes. Besides the sanitizers it checks
// what the checks promise: a refusal names a line of the file or none, and a file they let
// through has a cell whose conversion matrices are finite, an element for every atom, warnings
// that name a line of the file or none, and, when the classic reader is not refused, the
// classic reading holds keep mode's atoms.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "check/classiccheck.hpp"
#include "check/inputcheck.hpp"
#include "check/inputwarnings.hpp"
#include "input/atominput.hpp"
#include "model/blocks.hpp"
#include "model/inputerror.hpp"
#include "model/orthogonal.hpp"
#include "records/memorystreams.hpp"
#include "records/stop.hpp"
#include "records/units.hpp"

namespace {

// Beyond this the conversion's products leave single precision, whatever the angles.
constexpr float kLongestSaneLength = 1000.0f;

int32_t linecount(std::string_view text) {
  const auto ends = std::count(text.begin(), text.end(), '\n');
  return static_cast<int32_t>(ends) + (text.empty() || text.back() == '\n' ? 0 : 1);
}

bool finitematrix() {
  return std::all_of(mx.amat.begin(), mx.amat.end(),
                     [](const auto& row) { return std::all_of(row.begin(), row.end(), [](float v) { return std::isfinite(v); }); });
}

void checkconversion(const KeepFile& file) {
  const auto& cell = file.cell;
  if (std::any_of(cell.begin(), cell.begin() + 3, [](float length) { return length > kLongestSaneLength; })) return;
  initialblocks();
  clc.cella = cell[0];
  clc.cellb = cell[1];
  clc.cellc = cell[2];
  clc.alpha = cell[3];
  clc.beta = cell[4];
  clc.gamma = cell[5];
  orthogonal(-1);
  if (!finitematrix()) std::abort();
  orthogonal(-2);
  if (!finitematrix()) std::abort();
}

void checkelements(const KeepFile& file) {
  for (const KeepAtom& atom : file.atoms) {
    if (atom.sfac < 1 || atom.sfac > static_cast<int32_t>(file.elements.size())) std::abort();
  }
}

void checkclassic(const KeepFile& file) {
  initialblocks();
  const ReadStream source(file.text);
  io::attach(1, source.stream(), "fuzz.res");
  std::vector<int32_t> atomlines;
  try {
    atominput(kNoAtomLimit, &atomlines);
    checkclassicreading(file, atomlines);
    if (par.natom != static_cast<int32_t>(file.atoms.size())) std::abort();
  } catch (const RunStop&) {
    // A continuation line missing at the end: the command line refuses that file.
  } catch (const InputError&) {
    // The classic reader takes other atoms: refused for the classic format.
  }
  io::detachall();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  KeepFile file;
  try {
    file = checkedinput(text);
  } catch (const InputError& error) {
    if (error.line < 0 || error.line > linecount(text)) std::abort();
    return 0;
  }
  checkconversion(file);
  checkelements(file);
  for (const Warning& warning : inputwarnings(file)) {
    if (warning.line < 0 || warning.line > linecount(text)) std::abort();
  }
  checkclassic(file);
  return 0;
}
