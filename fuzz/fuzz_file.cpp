// The whole file path on arbitrary file bytes: reader, geometry, sorting and writer, run in
// the main program's order under two fixed dialogues. Besides the sanitizers it checks what
// must hold for any input: sorting only moves records, a run stopped by a failing statement
// has written nothing to the output file, and a finished one ends with the closing lines.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "input/atominput.hpp"
#include "records/memorystreams.hpp"
#include "model/blocks.hpp"
#include "model/orthogonal.hpp"
#include "output/writeins.hpp"
#include "records/statements.hpp"
#include "records/stop.hpp"
#include "records/units.hpp"
#include "sort/sortfrag.hpp"

namespace {

struct Dialogue {
  int32_t ilist;
  int32_t imode;
  std::string answers;  // the pause, then the start-atom prompts of input-atom mode
};

std::string namedstarts() {
  std::string answers = "\nC1\n\nN1\nC2\nO1\nC11\nC1_1\nC12A_TOLU3\n  \n";
  for (int i = 0; i < 400; ++i) answers += "\n";
  return answers;
}

const std::array<Dialogue, 2> kDialogues{{{1, 0, "\n"}, {0, 1, namedstarts()}}};

// One atom record with its values as bits, so that NaN compares like any other value.
struct RecordBits {
  Name aname;
  std::array<uint32_t, 5> reals;
  int32_t isfac;
  auto operator<=>(const RecordBits&) const = default;
};

std::vector<RecordBits> sortedrecords() {
  std::vector<RecordBits> records;
  for (int32_t i = 1; i <= par.natom; ++i) {
    const auto p = static_cast<size_t>(i);
    records.push_back({cha.aname[p],
                       {std::bit_cast<uint32_t>(par.sof[p]), std::bit_cast<uint32_t>(par.x[p]),
                        std::bit_cast<uint32_t>(par.y[p]), std::bit_cast<uint32_t>(par.z[p]),
                        std::bit_cast<uint32_t>(par.uiso[p])},
                       par.isfac[p]});
  }
  std::sort(records.begin(), records.end());
  return records;
}

// With the farthest atom as every start atom, each fragment stands in one unbroken run
// and the atoms of no fragment stand last.
void checkfragmentruns() {
  std::vector<bool> seen;
  int32_t previous = -1;
  for (int32_t i = 1; i <= par.natom; ++i) {
    const int32_t k = par.ifrag[static_cast<size_t>(i)];
    if (k < 0 || k > par.natom) std::abort();
    if (previous == 0 && k != 0) std::abort();
    if (k != previous) {
      if (seen.size() <= static_cast<size_t>(k)) seen.resize(static_cast<size_t>(k) + 1);
      if (seen[static_cast<size_t>(k)]) std::abort();
      seen[static_cast<size_t>(k)] = true;
    }
    previous = k;
  }
}

std::FILE* nowhere() {
  static std::FILE* const sink = std::fopen("/dev/null", "w");
  return sink;
}

void run(std::string_view file, const Dialogue& dialogue) {
  initialblocks();
  ReadStream input(file);
  ReadStream console(dialogue.answers);
  WriteSink output;
  io::attach(1, input.stream(), "fuzz.res");
  io::attach(2, output.stream(), "fuzz.out");
  io::attachconsole(console.stream(), nowhere());
  bool finished = false;
  try {
    clc.wavelength = 1.5418f;
    cha.header.clear();
    atominput();
    io::write(6, "(/'  >> Read',i5,' atoms')", par.natom);
    std::fill_n(par.ifrag.begin() + 1, par.natom, 0);
    orthogonal(1);
    const int32_t natom = par.natom;
    const std::vector<RecordBits> before = sortedrecords();
    sortfrag(dialogue.ilist, dialogue.imode);
    if (par.natom != natom || sortedrecords() != before) std::abort();
    if (dialogue.imode == 0) checkfragmentruns();
    orthogonal(2);
    writeins();
    finished = true;
  } catch (const RunStop&) {
    // A stop is a defined outcome; it must leave the output file untouched.
  }
  const std::string_view written = output.bytes();
  if (!finished && !written.empty()) std::abort();
  if (finished && !written.ends_with("HKLF 4\r\nEND\r\n")) std::abort();
  io::detachall();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  for (const Dialogue& dialogue : kDialogues) run(file, dialogue);
  return 0;
}
