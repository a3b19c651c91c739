// The command line as a user runs it on generated structures: keep format, keep format with
// its picture (--svg) and classic format, each a whole process, timed best of a few runs, with
// the peak memory of both formats, the instructions of the keep format and, at the largest
// size, the floor that only reads and writes the file.
#include "commandline.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "keepfloor.hpp"
#include "structures.hpp"
#include "support/runprogram.hpp"

namespace {

constexpr int32_t kRepeats = 3;
constexpr int32_t kPairs = 15;  // keep and classic in turn, for their ratio
constexpr int32_t kSmall = 10000;
constexpr int32_t kLarge = 200000;
constexpr double kMostGrowth = 25.0;
constexpr double kMostLargeSeconds = 2.0;
constexpr double kMostKeepOverClassic = 2.0;
constexpr double kMostPictureOverKeep = 1.2;
constexpr double kMostMemoryOverClassic = 2.0;
constexpr double kMostOverFloor = 8.0;
constexpr double kMostRenameOverKeep = 1.10;
constexpr double kMostLikeOverKeep = 2.0;

struct Timing {
  double keep = 0;
  double picture = 0;  // keep format with --svg
  double classic = 0;
  double stats = 0;    // --stats: the figures of the order as listed
  double floor = 0;    // read and write only, in this process (largest size only)
  double keepmb = 0, classicmb = 0;  // peak resident memory of one run
  double keepinstructions = 0;       // executed by one keep-format run
  double keepoverclassic = 0;        // the median of kPairs paired runs
  bool ok = true;
};

// Runs the built program in the folder under `tool` (its command and options), its own output
// thrown away; the tool writes its figures to the folder's file `report`, whose text comes
// back ("" when the tool is missing or wrote nothing). A child forked from this process, not
// one started through a shell, so that the tool measures the program alone.
std::string toolreport(const Scratch& folder, std::vector<std::string> tool, const std::vector<std::string>& arguments,
                       const std::string& report) {
  const std::string program = FRAGSORT_BINARY;
  tool.push_back(program);
  tool.insert(tool.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : tool) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    if (chdir(folder.dir().c_str()) != 0) _exit(127);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !folder.has(report)) return "";
  return folder.get(report);
}

// The peak resident memory of one run, in MB, as GNU time reports it; 0 when /usr/bin/time is
// missing.
double peakmegabytes(const Scratch& folder, const std::vector<std::string>& arguments) {
  const std::string report = toolreport(folder, {"/usr/bin/time", "-f", "%M", "-o", "peak.txt"}, arguments, "peak.txt");
  try {
    return report.empty() ? 0.0 : std::stod(report) / 1024.0;
  } catch (const std::exception&) {
    return 0.0;
  }
}

// The instructions one run executes, as valgrind's callgrind counts them: unlike the time,
// the same on every machine and however busy it is; 0 when valgrind is missing.
double instructions(const Scratch& folder, const std::vector<std::string>& arguments) {
  const std::string report = toolreport(
      folder, {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", "--log-file=callgrind.txt"}, arguments,
      "callgrind.txt");
  const std::string mark = "Collected : ";
  const size_t at = report.find(mark);
  try {
    return at == std::string::npos ? 0.0 : std::stod(report.substr(at + mark.size()));
  } catch (const std::exception&) {
    return 0.0;
  }
}

// The time of one run.
double onerun(const Scratch& folder, const std::vector<std::string>& arguments, bool& ok) {
  const auto start = std::chrono::steady_clock::now();
  ok = runcommand(folder, arguments).status == 0 && ok;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double bestrun(const Scratch& folder, const std::vector<std::string>& arguments, bool& ok) {
  double best = 1e300;
  for (int32_t i = 0; i < kRepeats; ++i) best = std::min(best, onerun(folder, arguments, ok));
  return best;
}

// Keep and classic format run in turn and the ratio taken pair by pair: the machine's speed
// drifts between runs far apart, much less between two in a row. The median of the ratios.
double pairedratio(const Scratch& folder, bool& ok) {
  std::vector<double> ratios;
  for (int32_t i = 0; i < kPairs; ++i) {
    const double keep = onerun(folder, {"-q", "-o", "keep.res", "in.res"}, ok);
    ratios.push_back(keep / onerun(folder, {"-q", "--classic", "-o", "classic.res", "in.res"}, ok));
  }
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 2];
}

Timing timeboth(std::vector<Site> (*make)(int32_t), const char* shape, int32_t atoms) {
  const Scratch folder;
  folder.put("in.res", resultfile(std::string(shape) + " " + std::to_string(atoms), make(atoms)));
  Timing timing;
  timing.keep = bestrun(folder, {"-q", "-o", "keep.res", "in.res"}, timing.ok);
  timing.picture = bestrun(folder, {"-q", "-o", "keep.res", "--svg", "keep.svg", "in.res"}, timing.ok);
  timing.classic = bestrun(folder, {"-q", "--classic", "-o", "classic.res", "in.res"}, timing.ok);
  timing.stats = bestrun(folder, {"--stats", "in.res"}, timing.ok);
  timing.keepmb = peakmegabytes(folder, {"-q", "-o", "keep.res", "in.res"});
  timing.classicmb = peakmegabytes(folder, {"-q", "--classic", "-o", "classic.res", "in.res"});
  timing.keepinstructions = instructions(folder, {"-q", "-o", "keep.res", "in.res"});
  if (atoms == kSmall) timing.keepoverclassic = pairedratio(folder, timing.ok);
  if (atoms == kLarge) {
    timing.floor = 1e300;
    for (int32_t i = 0; i < kRepeats; ++i) {
      const auto start = std::chrono::steady_clock::now();
      keepreadwrite(folder.dir() / "in.res", folder.dir() / "floor.res");
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      timing.floor = std::min(timing.floor, took.count());
    }
  }
  return timing;
}

void check(bool ok, const char* what, double value, double limit, bool& met) {
  std::printf("  %-5s %s %.2f (at most %.1f)\n", ok ? "met" : "MISS", what, value, limit);
  met = met && ok;
}

// An option's runs and keep mode's alone in turn on molecules that are residues of one class
// (so that every name fits): the best times, and the median of the paired ratios.
bool besidekeep(const std::string& option, const std::vector<std::string>& arguments, double most, bool& met) {
  const Scratch folder;
  folder.put("in.res", residuefile("residues " + std::to_string(kSmall), molecules(kSmall), 20));
  const std::vector<std::string> keep{"-q", "-o", "keep.res", "in.res"};
  bool ok = true;
  std::vector<double> ratios;
  double bestkeep = 1e300, bestother = 1e300;
  for (int32_t i = 0; i < kPairs; ++i) {
    const double kept = onerun(folder, keep, ok);
    const double other = onerun(folder, arguments, ok);
    bestkeep = std::min(bestkeep, kept);
    bestother = std::min(bestother, other);
    ratios.push_back(other / kept);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("%-11s %7d %9.1f %9s %9.1f (%s, ms)\n", "residues", kSmall, bestkeep * 1e3, "", bestother * 1e3, option.c_str());
  std::printf("  residues\n");
  const std::string what = "10000 atoms in residues of one class: " + option + "/keep, paired runs";
  check(ratios[ratios.size() / 2] <= most, what.c_str(), ratios[ratios.size() / 2], most, met);
  return ok;
}

}  // namespace

bool benchrename(bool& met) {
  return besidekeep("--rename", {"-q", "--rename", "-o", "named.res", "in.res"}, kMostRenameOverKeep, met);
}

// The file against itself: every molecule matched, named and ordered as it stands.
bool benchlike(bool& met) {
  return besidekeep("--like", {"-q", "--like", "in.res", "-o", "like.res", "in.res"}, kMostLikeOverKeep, met);
}

bool benchcommandline() {
  struct Shape {
    const char* name;
    std::vector<Site> (*make)(int32_t);
  };
  const std::vector<Shape> shapes{{"network", shufflednetwork}, {"molecules", molecules}, {"chains", reversedchain}};
  std::printf("\nCommand line, whole process, ms (best of %d), peak memory in MB:\n", kRepeats);
  std::printf("%-11s %7s %9s %9s %9s %9s %11s %10s %8s %8s %9s %10s\n", "shape", "atoms", "keep", "keep+svg", "classic",
              "--stats", "keep/class", "svg/keep", "keep MB", "clas MB", "floor", "keep/floor");
  bool ok = true;
  bool met = true;
  std::vector<std::pair<Timing, Timing>> rows;
  for (const Shape& shape : shapes) {
    const Timing small = timeboth(shape.make, shape.name, kSmall);
    const Timing large = timeboth(shape.make, shape.name, kLarge);
    for (const auto& [atoms, t] : {std::pair{kSmall, small}, std::pair{kLarge, large}}) {
      std::printf("%-11s %7d %9.1f %9.1f %9.1f %9.1f %11.2f %10.2f %8.1f %8.1f", shape.name, atoms, t.keep * 1e3,
                  t.picture * 1e3, t.classic * 1e3, t.stats * 1e3, t.keep / t.classic, t.picture / t.keep, t.keepmb,
                  t.classicmb);
      if (t.floor > 0) std::printf(" %9.1f %10.2f", t.floor * 1e3, t.keep / t.floor);
      std::printf("\n");
    }
    ok = ok && small.ok && large.ok;
    rows.emplace_back(small, large);
  }
  std::printf("Targets:\n");
  for (size_t s = 0; s < shapes.size(); ++s) {
    const auto& [small, large] = rows[s];
    std::printf("  %s\n", shapes[s].name);
    // Time grows faster than the work once the arrays outgrow the processor's caches: the
    // target is on the instructions, which do not depend on the machine.
    std::printf("  %-5s keep 10000 -> 200000 atoms, time: x %.2f (information)\n", "", large.keep / small.keep);
    if (small.keepinstructions > 0 && large.keepinstructions > 0) {
      const double growth = large.keepinstructions / small.keepinstructions;
      std::printf("        keep instructions: %.0f million at 10000 atoms, %.0f million at 200000\n",
                  small.keepinstructions / 1e6, large.keepinstructions / 1e6);
      check(growth <= kMostGrowth, "keep 10000 -> 200000 atoms, instructions: x", growth, kMostGrowth, met);
    } else {
      std::printf("  %-5s keep 10000 -> 200000 atoms, instructions: valgrind is needed to count them\n", "MISS");
      met = false;
    }
    check(large.classic / small.classic <= kMostGrowth, "classic 10000 -> 200000 atoms: x",
          large.classic / small.classic, kMostGrowth, met);
    check(std::max(large.keep, large.classic) <= kMostLargeSeconds, "200000 atoms, slower format: s",
          std::max(large.keep, large.classic), kMostLargeSeconds, met);
    check(small.keepoverclassic <= kMostKeepOverClassic, "10000 atoms: keep/classic, paired runs",
          small.keepoverclassic, kMostKeepOverClassic, met);
    check(small.picture / small.keep <= kMostPictureOverKeep, "10000 atoms: keep with --svg/keep",
          small.picture / small.keep, kMostPictureOverKeep, met);
    check(large.keepmb <= kMostMemoryOverClassic * large.classicmb, "200000 atoms: peak memory keep/classic",
          large.keepmb / large.classicmb, kMostMemoryOverClassic, met);
    const double overfloor = large.keep / large.floor;
    if (std::string(shapes[s].name) == "network") {
      std::printf("  %-5s 200000 atoms: keep/floor %.2f (information)\n", "", overfloor);
    } else {
      check(overfloor <= kMostOverFloor, "200000 atoms: keep/floor", overfloor, kMostOverFloor, met);
    }
  }
  ok = benchrename(met) && ok;
  ok = benchlike(met) && ok;
  std::printf("floor: the keep reader and writer alone in this process, the atoms unsorted, best of %d\n", kRepeats);
  std::printf("keep/class: best times divided; the target's ratio is the median of %d runs of each in turn\n", kPairs);
  std::printf("%s\n", met ? "All command-line targets met." : "Some command-line target missed.");
  return ok;
}
