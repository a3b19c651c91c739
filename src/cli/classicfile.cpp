// Units 1 and 2 on memory, the console on a sink: the dialogue's statements run unchanged.
#include "cli/classicfile.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "check/classiccheck.hpp"
#include "input/atominput.hpp"
#include "model/blocks.hpp"
#include "model/inputerror.hpp"
#include "model/orthogonal.hpp"
#include "output/writeins.hpp"
#include "records/memorystreams.hpp"
#include "records/stop.hpp"
#include "records/units.hpp"

namespace {

// The reader stops only at the end of a file that promised a continuation line.
[[noreturn]] void unfinished(const RunStop& stop) {
  if (stop.unit == 1) throw InputError(0, "the last line asks for a continuation line, but the file ends");
  throw InputError(0, stop.condition);
}

// The memory streams end with this call; the units must not outlive them.
void detach() {
  io::attach(1, nullptr, "");
  io::attach(2, nullptr, "");
}

}  // namespace

SortedFile classicsort(const KeepFile& file, int32_t imode, const SortQuestions& questions) {
  initialblocks();
  clc.wavelength = 1.5418f;

  // The classic reader takes a CR for a line end only before LF: a CR LF file cut after its
  // last CR gets that LF, and reads as the CR LF file it is.
  const std::string completed = file.text.ends_with('\r') ? std::string(file.text) + '\n' : std::string();
  ReadStream source(completed.empty() ? file.text : std::string_view(completed));
  WriteSink target;
  io::attach(1, source.stream(), "input");
  io::attach(2, target.stream(), "output");
  SortedFile sorted;
  std::vector<int32_t> atomlines;
  try {
    atominput(kNoAtomLimit, &atomlines);
    checkclassicreading(file, atomlines);
    std::fill_n(par.ifrag.begin() + 1, par.natom, 0);
    orthogonal(1);
    sorted.summary = sortfrag(0, imode, questions, BondRule{});
    orthogonal(2);
    writeins();
    io::sendout(2);
  } catch (const RunStop& stop) {
    detach();
    unfinished(stop);
  } catch (...) {
    detach();
    throw;
  }
  detach();
  sorted.atoms = par.natom;
  sorted.text = std::string(target.bytes());
  return sorted;
}
