// Whole runs of the program on large generated structures, beside the straightforward
// sorting on the same tables and beside runs that only read and write the same files.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "commandline.hpp"
#include "inputchecks.hpp"
#include "run/memory.hpp"
#include "stages.hpp"
#include "structures.hpp"
#include "symmetry.hpp"
#include "support/runprogram.hpp"

namespace {

namespace fs = std::filesystem;

// Input file, output file, no listings, farthest start atoms, the pause, the closing prompt.
constexpr const char* kAnswers = "in.res\nout.res\n\n\n\n\n";
constexpr int32_t kFastRepeats = 9;
constexpr int32_t kSlowRepeats = 3;
constexpr double kLeastSpeedUp = 40.0;
constexpr double kMostOverReadWrite = 3.0;
constexpr double kMostGrowth = 15.0;

struct Shape {
  const char* name;
  std::vector<Site> (*make)(int32_t);
  bool target;  // named in the targets; the others are shown for information
};

const std::vector<Shape> kShapes{{"network", shufflednetwork, true},
                                 {"molecules", molecules, true},
                                 {"chain", reversedchain, true},
                                 {"mixed-mols", interleavedmolecules, false}};
const std::vector<int32_t> kSizes{1000, 3000, 10000};

// Tables beyond the dialogue's limit, sorted in this process as the command line does.
constexpr int32_t kLargeRepeats = 3;
constexpr double kMostLargeGrowth = 25.0;
struct LargeRow {
  const char* shape;
  int32_t atoms;
  const char* test;
  Sorting sort;
};
const std::vector<LargeRow> kLargeRows{{"network", 10000, "classic", fastsort},
                                       {"network", 10000, "radius", rulesort},
                                       {"network", 200000, "classic", fastsort}};

// The shortest of `repeats` timings of `timed`, each after an untimed `prepare`; seconds.
double bestof(int32_t repeats, const std::function<void()>& prepare,
              const std::function<void()>& timed) {
  double best = 1e300;
  for (int32_t i = 0; i < repeats; ++i) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    timed();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}
double bestof(int32_t repeats, const std::function<void()>& timed) {
  return bestof(
      repeats, [] {}, timed);
}

struct Measured {
  double program = 0;       // the built program, started as a process
  double run = 0;           // read, fast sort, write, in this process
  double referencerun = 0;  // read, straightforward sort, write, in this process
  double readwrite = 0;     // read and write only, in this process
  double sort = 0;
  double referencesort = 0;
  bool same = false;  // tables and output files alike for both sortings and the program
};

void sortboth(Measured& m) {
  const Snapshot loaded;
  m.sort = bestof(
      kFastRepeats, [&] { loaded.restore(); }, [] { sortonly(fastsort); });
  const Snapshot fast;
  m.referencesort = bestof(
      kSlowRepeats, [&] { loaded.restore(); }, [] { sortonly(referencesort); });
  m.same = Snapshot().sametable(fast);
}

// The three in-process runs take turns, so that all of them meet the machine in the same
// state; the straightforward run takes its turn every third round only.
void measureruns(const fs::path& folder, Measured& m) {
  const fs::path in = folder / "in.res";
  m.run = m.referencerun = m.readwrite = 1e300;
  for (int32_t round = 0; round < kFastRepeats; ++round) {
    m.run = std::min(m.run, bestof(1, [&] { wholerun(in, folder / "fast.res", fastsort); }));
    if (round % (kFastRepeats / kSlowRepeats) == 1) {
      m.referencerun = std::min(
          m.referencerun, bestof(1, [&] { wholerun(in, folder / "reference.res", referencesort); }));
    }
    m.readwrite = std::min(m.readwrite, bestof(1, [&] { readandwrite(in, folder / "readwrite.res"); }));
  }
}

Measured measure(const Scratch& folder) {
  const fs::path in = folder.dir() / "in.res";
  Measured m;
  m.program = bestof(kFastRepeats, [&] {
    if (runprogram(folder, kAnswers).status != 0) throw std::runtime_error("the program failed");
  });
  const std::string programoutput = folder.get("out.res");
  measureruns(folder.dir(), m);
  readstructure(in);
  sortboth(m);
  m.same = m.same && folder.get("fast.res") == programoutput &&
           folder.get("reference.res") == programoutput;
  return m;
}

double ms(double seconds) { return seconds * 1000.0; }

void printheader() {
  std::printf("%-11s %6s %9s %9s %10s %7s %9s %7s %9s %9s %7s %5s\n", "shape", "atoms", "program",
              "run", "run(ref)", "ref/run", "read+wri", "run/rw", "sort", "sort(ref)", "ref/srt",
              "same");
}

void printrow(const Shape& shape, int32_t atoms, const Measured& m) {
  std::printf("%-11s %6d %9.2f %9.2f %10.2f %7.1f %9.2f %7.2f %9.2f %9.2f %7.1f %5s\n", shape.name,
              atoms, ms(m.program), ms(m.run), ms(m.referencerun), m.referencerun / m.run,
              ms(m.readwrite), m.run / m.readwrite, ms(m.sort), ms(m.referencesort),
              m.referencesort / m.sort, m.same ? "yes" : "NO");
}

void printlegend(double emptyrun) {
  std::printf(
      "\nTimes in ms, best of %d (straightforward sorting: best of %d).\n"
      "program   : whole run of the built fragsort as a process, answering in.res, out.res and\n"
      "            four empty lines; on a file with no atoms it takes %.2f (process start)\n"
      "run       : the same run in this process: atominput, orthogonal, sortfrag, orthogonal,\n"
      "            writeins to a file, console on memory, memory kept as the program keeps it\n"
      "run(ref)  : the same with the straightforward sorting in place of sortfrag; it takes\n"
      "            its turn in every third round of run and read+wri\n"
      "read+wri  : the same without sorting (atominput, both conversions, writeins)\n"
      "sort      : sortfrag alone; sort(ref): the straightforward sorting alone\n"
      "same      : both sortings left the same table, and all three runs wrote the same file\n"
      "mixed-mols: the molecules with the atoms of all of them shuffled together (not a target)\n",
      kFastRepeats, kSlowRepeats, ms(emptyrun));
}

struct Verdicts {
  bool met = true;
  void check(bool ok, const std::string& what) {
    std::printf("  %-5s %s\n", ok ? "met" : "MISS", what.c_str());
    met = met && ok;
  }
};

// Only a full table (every shape at every size) can be held against the targets.
void printtargets(const std::vector<std::vector<Measured>>& all) {
  if (all.size() != kShapes.size() ||
      std::any_of(all.begin(), all.end(),
                  [](const std::vector<Measured>& sizes) { return sizes.size() != kSizes.size(); })) {
    return;
  }
  std::printf("\nTargets:\n");
  Verdicts verdicts;
  const Measured& network = all.front().back();
  char line[200];
  std::snprintf(line, sizeof line, "network 10000: run(ref)/run = %.1f (at least %.0f)",
                network.referencerun / network.run, kLeastSpeedUp);
  verdicts.check(network.referencerun / network.run >= kLeastSpeedUp, line);
  std::snprintf(line, sizeof line, "network 10000: run/read+write = %.2f (at most %.0f)",
                network.run / network.readwrite, kMostOverReadWrite);
  verdicts.check(network.run / network.readwrite <= kMostOverReadWrite, line);
  for (size_t s = 0; s < kShapes.size(); ++s) {
    const double program = all[s].back().program / all[s].front().program;
    const double run = all[s].back().run / all[s].front().run;
    std::snprintf(
        line, sizeof line,
        "%s: 1000 -> 10000 atoms multiplies program by %.1f, run by %.1f (at most %.0f)%s",
        kShapes[s].name, program, run, kMostGrowth, kShapes[s].target ? "" : " [information]");
    if (kShapes[s].target) {
      verdicts.check(program <= kMostGrowth && run <= kMostGrowth, line);
    } else {
      std::printf("  %-5s %s\n", "", line);
    }
  }
  std::printf("%s\n", verdicts.met ? "All targets met." : "Some target missed.");
}

struct LargeMeasured {
  double run = 0;  // read, sort, write
  double readwrite = 0;
  double sort = 0;
};

LargeMeasured measurelarge(const Scratch& folder, const Sorting& sort) {
  const fs::path in = folder.dir() / "in.res";
  LargeMeasured m;
  m.run = m.readwrite = 1e300;
  for (int32_t round = 0; round < kLargeRepeats; ++round) {
    m.run = std::min(m.run, bestof(1, [&] { wholerun(in, folder.dir() / "out.res", sort); }));
    m.readwrite = std::min(m.readwrite, bestof(1, [&] { readandwrite(in, folder.dir() / "rw.res"); }));
  }
  readstructure(in);
  const Snapshot loaded;
  m.sort = bestof(
      kLargeRepeats, [&] { loaded.restore(); }, [&] { sortonly(sort); });
  return m;
}

void printlarge(const LargeRow& row, const LargeMeasured& m) {
  std::printf("%-11s %6d %-8s %9.2f %9.2f %9.2f\n", row.shape, row.atoms, row.test, ms(m.run),
              ms(m.readwrite), ms(m.sort));
}

// The rows picked by the arguments (all when none), and the growth target once both the
// 10000- and the 200000-atom classic rows are there.
void runlarge(const std::string& onlyshape, int32_t onlysize) {
  std::printf("\nBeyond the dialogue's limit, in this process as the command line runs:\n");
  std::printf("%-11s %6s %-8s %9s %9s %9s\n", "shape", "atoms", "test", "run", "read+wri", "sort");
  const LargeMeasured* small = nullptr;
  const LargeMeasured* large = nullptr;
  std::vector<LargeMeasured> all;
  all.reserve(kLargeRows.size());
  for (const LargeRow& row : kLargeRows) {
    if ((!onlyshape.empty() && onlyshape != row.shape) || (onlysize != 0 && onlysize != row.atoms)) continue;
    const Scratch folder;
    folder.put("in.res", resultfile(std::string(row.shape) + " " + std::to_string(row.atoms),
                                    shufflednetwork(row.atoms)));
    all.push_back(measurelarge(folder, row.sort));
    printlarge(row, all.back());
    std::fflush(stdout);
    if (std::string(row.test) == "classic") (row.atoms == 10000 ? small : large) = &all.back();
  }
  std::printf("run: read, sort, write; read+wri: without sorting; sort: sortfrag alone; best of %d\n",
              kLargeRepeats);
  if (small == nullptr || large == nullptr) return;
  const double run = large->run / small->run;
  const double sort = large->sort / small->sort;
  std::printf("  %-5s network: 10000 -> 200000 atoms multiplies run by %.1f, sort by %.1f (at most %.0f)\n",
              run <= kMostLargeGrowth && sort <= kMostLargeGrowth ? "met" : "MISS", run, sort,
              kMostLargeGrowth);
}

// A run on a file without atoms: what starting a process and the dialogue cost here.
double emptyrun() {
  const Scratch folder;
  folder.put("in.res", "TITL empty\nEND\n");
  return bestof(kFastRepeats, [&] { runprogram(folder, kAnswers); });
}

bool allsame(const std::vector<std::vector<Measured>>& all) {
  return std::all_of(all.begin(), all.end(), [](const std::vector<Measured>& sizes) {
    return std::all_of(sizes.begin(), sizes.end(), [](const Measured& m) { return m.same; });
  });
}

// The generated structure of the shape named, as a result file at `path`.
bool writestructure(const std::string& shape, int32_t atoms, const std::string& path) {
  const auto found = std::find_if(kShapes.begin(), kShapes.end(), [&](const Shape& s) { return shape == s.name; });
  if (found == kShapes.end()) {
    std::fprintf(stderr, "no shape %s\n", shape.c_str());
    return false;
  }
  const std::string text = resultfile(shape + " " + std::to_string(atoms), found->make(atoms));
  std::FILE* file = std::fopen(path.c_str(), "wb");
  const bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return file != nullptr && std::fclose(file) == 0 && written;
}

}  // namespace

// Optional arguments pick one shape and one size, for a closer look at a single row; a size
// beyond the program's limit picks the in-process rows alone. `write SHAPE ATOMS FILE` writes
// one generated structure, for a profiler's run of the program.
int main(int argc, char** argv) {
  keepfreedmemory();  // as the program's own process does
  const std::string onlyshape = argc > 1 ? argv[1] : "";
  if (onlyshape == "write" && argc == 5) return writestructure(argv[2], std::stoi(argv[3]), argv[4]) ? 0 : 1;
  const int32_t onlysize = argc > 2 ? std::stoi(argv[2]) : 0;
  if (onlyshape == "commandline") return benchcommandline() ? 0 : 1;
  if (onlyshape == "rename") {
    bool met = true;
    return benchrename(met) && met ? 0 : 1;
  }
  if (onlyshape == "like") {
    bool met = true;
    return benchlike(met) && met ? 0 : 1;
  }
  if (onlyshape == "symmetry") return benchsymmetry() ? 0 : 1;
  if (onlyshape == "inputchecks") return benchinputchecks() ? 0 : 1;
  std::vector<std::vector<Measured>> all;
  if (onlysize != 0 && std::find(kSizes.begin(), kSizes.end(), onlysize) == kSizes.end()) {
    runlarge(onlyshape, onlysize);  // beyond the program's limit: the in-process rows only
    return 0;
  }
  const double empty = emptyrun();
  printheader();
  for (const Shape& shape : kShapes) {
    if (!onlyshape.empty() && onlyshape != shape.name) continue;
    all.emplace_back();
    for (const int32_t atoms : kSizes) {
      if (onlysize != 0 && onlysize != atoms) continue;
      const Scratch folder;
      folder.put("in.res", resultfile(std::string(shape.name) + " " + std::to_string(atoms),
                                      shape.make(atoms)));
      all.back().push_back(measure(folder));
      printrow(shape, atoms, all.back().back());
      std::fflush(stdout);
    }
  }
  printlegend(empty);
  printtargets(all);
  runlarge(onlyshape, onlysize);
  // Times vary with the machine; different output never may.
  if (!allsame(all)) std::printf("The sortings or the program wrote different results.\n");
  const bool commandlineran = onlyshape.empty() ? benchcommandline() : true;
  if (!commandlineran) std::printf("A command-line run failed.\n");
  if (onlyshape.empty()) benchsymmetry();
  const bool checksran = onlyshape.empty() ? benchinputchecks() : true;
  return allsame(all) && commandlineran && checksran ? 0 : 1;
}
