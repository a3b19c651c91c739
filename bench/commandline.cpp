// The command line as a user runs it on generated structures: keep format, keep format with
// its picture (--svg) and classic format, each a whole process, timed best of a few runs, with
// the peak memory of both formats and, at the largest size, the floor that only reads and
// writes the file.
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
constexpr int32_t kSmall = 10000;
constexpr int32_t kLarge = 200000;
constexpr double kMostGrowth = 25.0;
constexpr double kMostLargeSeconds = 2.0;
constexpr double kMostKeepOverClassic = 2.0;
constexpr double kMostPictureOverKeep = 1.2;
constexpr double kMostMemoryOverClassic = 2.0;
constexpr double kMostOverFloor = 8.0;

struct Timing {
  double keep = 0;
  double picture = 0;  // keep format with --svg
  double classic = 0;
  double stats = 0;    // --stats: the figures of the order as listed
  double floor = 0;    // read and write only, in this process (largest size only)
  double keepmb = 0, classicmb = 0;  // peak resident memory of one run
  bool ok = true;
};

// The peak resident memory of one run of the built program, in MB, as GNU time reports it: a
// child forked from this process would count this process's own memory as its peak; 0 when
// /usr/bin/time is missing.
double peakmegabytes(const Scratch& folder, std::vector<std::string> arguments) {
  const std::string report = (folder.dir() / "peak.txt").string();
  arguments.insert(arguments.begin(), {"/usr/bin/time", "-f", "%M", "-o", report, FRAGSORT_BINARY});
  std::vector<char*> argv;
  for (std::string& word : arguments) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    if (chdir(folder.dir().c_str()) != 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !folder.has("peak.txt")) return 0.0;
  try {
    return std::stod(folder.get("peak.txt")) / 1024.0;
  } catch (const std::exception&) {
    return 0.0;
  }
}

double bestrun(const Scratch& folder, const std::vector<std::string>& arguments, bool& ok) {
  double best = 1e300;
  for (int32_t i = 0; i < kRepeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    ok = runcommand(folder, arguments).status == 0 && ok;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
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

}  // namespace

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
    check(large.keep / small.keep <= kMostGrowth, "keep 10000 -> 200000 atoms: x", large.keep / small.keep, kMostGrowth, met);
    check(large.classic / small.classic <= kMostGrowth, "classic 10000 -> 200000 atoms: x",
          large.classic / small.classic, kMostGrowth, met);
    check(std::max(large.keep, large.classic) <= kMostLargeSeconds, "200000 atoms, slower format: s",
          std::max(large.keep, large.classic), kMostLargeSeconds, met);
    check(small.keep / small.classic <= kMostKeepOverClassic, "10000 atoms: keep/classic",
          small.keep / small.classic, kMostKeepOverClassic, met);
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
  std::printf("floor: the keep reader and writer alone in this process, the atoms unsorted, best of %d\n", kRepeats);
  std::printf("%s\n", met ? "All command-line targets met." : "Some command-line target missed.");
  return ok;
}
