// The checks run on every input of the command line: they should cost little beside reading
// the file, which both formats do anyway. Timed on generated structures of 200000 atoms.
#include "inputchecks.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "check/classiccheck.hpp"
#include "check/atomcheck.hpp"
#include "check/cellcheck.hpp"
#include "check/inputcheck.hpp"
#include "input/atominput.hpp"
#include "keep/keepreader.hpp"
#include "model/blocks.hpp"
#include "model/inputerror.hpp"
#include "records/memorystreams.hpp"
#include "records/units.hpp"
#include "structures.hpp"

namespace {

constexpr int32_t kRepeats = 3;
constexpr int32_t kAtoms = 200000;
// The checks beside the keep reader's own reading, the classic check beside the classic reader's.
constexpr double kMostChecksOverRead = 0.5;
constexpr double kMostClassicCheckOverRead = 0.5;

// Returns the shortest of kRepeats timings in milliseconds. The start value 1e300 is larger than a
// real timing, so the first run replaces it: runs of 12, 10 and 11 ms give 10.
double bestms(const std::function<void()>& body) {
  double best = 1e300;
  for (int32_t i = 0; i < kRepeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    body();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

// The four times are in milliseconds; ok turns false once either check refuses the text.
struct Row {
  double keepread = 0, checks = 0, classicread = 0, classiccheck = 0;
  bool ok = true;
};

// Starts from fresh blocks each time, so repeated timings do not build on the reading before. A
// null atomlines reads without handing back the atoms' lines.
void classicread(const std::string& text, std::vector<int32_t>* atomlines) {
  initialblocks();
  const ReadStream source(text);
  io::attach(1, source.stream(), "in.res");
  atominput(kNoAtomLimit, atomlines);
  // Detached while source still exists, so unit 1 is not left attached to a stream that has been
  // destroyed.
  io::detachall();
}

// Runs a check; false when it refuses the file.
bool passes(const std::function<void()>& check) {
  try {
    // Only InputError counts as a refusal; another exception passes through to the caller.
    check();
  } catch (const InputError&) {
    return false;
  }
  return true;
}

Row measure(const std::string& text) {
  Row row;
  row.keepread = bestms([&] { readkeep(text); });
  // Read once more outside the timing, because the timed readings throw their results away and the
  // checks below need a KeepFile.
  const KeepFile file = readkeep(text);
  row.ok = passes([&] { checkedinput(text); });
  row.checks = bestms([&] {
    checkcell(file);
    checkatoms(file);
  });
  row.classicread = bestms([&] { classicread(text, nullptr); });
  std::vector<int32_t> atomlines;
  // An untimed reading that fills atomlines for the check; the timed ones above pass null. The
  // blocks stay as this reading leaves them until the check has been timed.
  classicread(text, &atomlines);
  // When checkedinput has already refused the text, the && skips this call and ok stays false.
  row.ok = row.ok && passes([&] { checkclassicreading(file, atomlines); });
  row.classiccheck = bestms([&] { checkclassicreading(file, atomlines); });
  initialblocks();
  return row;
}

void target(bool met, const char* what, double value, double limit, bool& all) {
  std::printf("  %-5s %s %.2f (at most %.2f)\n", met ? "met" : "MISS", what, value, limit);
  // A miss stays recorded: later targets that are met cannot set it back to true.
  all = all && met;
}

}  // namespace

bool benchinputchecks() {
  struct Shape {
    const char* name;
    std::vector<Site> (*make)(int32_t);
  };
  const std::vector<Shape> shapes{{"network", shufflednetwork}, {"molecules", molecules}};
  std::printf("\nInput checks, in process, %d atoms, ms (best of %d):\n", kAtoms, kRepeats);
  std::printf("%-11s %10s %8s %13s %14s\n", "shape", "keep read", "checks", "classic read", "classic check");
  bool ok = true;
  bool met = true;
  std::vector<Row> rows;
  for (const Shape& shape : shapes) {
    const Row row = measure(resultfile(std::string(shape.name) + " checks", shape.make(kAtoms)));
    std::printf("%-11s %10.1f %8.1f %13.1f %14.1f\n", shape.name, row.keepread, row.checks, row.classicread,
                row.classiccheck);
    ok = ok && row.ok;
    rows.push_back(row);
  }
  std::printf("Targets:\n");
  for (size_t s = 0; s < shapes.size(); ++s) {
    const Row& row = rows[s];
    std::printf("  %s\n", shapes[s].name);
    // With 40 ms of checks beside 100 ms of reading the ratio is 0.40 and the target is met; 60 ms
    // would give 0.60, a miss.
    target(row.checks / row.keepread <= kMostChecksOverRead, "checks / keep read: x", row.checks / row.keepread,
           kMostChecksOverRead, met);
    target(row.classiccheck / row.classicread <= kMostClassicCheckOverRead, "classic check / classic read: x",
           row.classiccheck / row.classicread, kMostClassicCheckOverRead, met);
  }
  std::printf("%s\n", met ? "All input-check targets met." : "Some input-check target missed.");
  if (!ok) std::printf("A generated file was refused.\n");
  // A missed target changes only the printed lines, not this result.
  return ok;
}
