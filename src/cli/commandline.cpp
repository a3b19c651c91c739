// One job per input: read it whole, check it, sort it in the chosen format, write it, report.
// Every fault of a job ends as one line `fragsort: file[:line]: what` and status 1.
#include "cli/commandline.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "check/inputcheck.hpp"
#include "check/inputwarnings.hpp"
#include "cli/classicfile.hpp"
#include "cli/inputfile.hpp"
#include "cli/jsonreport.hpp"
#include "cli/options.hpp"
#include "cli/renametable.hpp"
#include "cli/report.hpp"
#include "cli/startatoms.hpp"
#include "cli/streamoutput.hpp"
#include "cli/wholefile.hpp"
#include "keep/keepsort.hpp"
#include "model/inputerror.hpp"
#include "picture/picture.hpp"
#include "quality/orderquality.hpp"
#include "records/units.hpp"

namespace {

struct Job {
  std::string input;
  std::optional<std::string> output;  // none: standard output
  bool inplace = false;
};

// --check found a file that sorting would change: status 1, the report says why.
struct NotSorted {};

// A fault that belongs to another file than the input (the output).
struct FileFault {
  std::string file;
  InputError error;
};

// The sort writes its progress to the console; on the command line nobody reads it.
class SilentConsole {
 public:
  SilentConsole() : in_(std::fopen("/dev/null", "r")), out_(std::fopen("/dev/null", "w")) {
    if (in_ != nullptr && out_ != nullptr) io::attachconsole(in_, out_);
  }
  ~SilentConsole() {
    io::attachconsole(stdin, stdout);
    if (in_ != nullptr) std::fclose(in_);
    if (out_ != nullptr) std::fclose(out_);
  }
  SilentConsole(const SilentConsole&) = delete;
  SilentConsole& operator=(const SilentConsole&) = delete;

 private:
  std::FILE* in_;
  std::FILE* out_;
};

// A structure not yet solved (no atoms) comes back as it was. A quiet run with no picture
// shows nothing of the structure: it is not described.
SortedFile keepchecked(const KeepFile& file, const Options& options, const KeepFile* like) {
  const bool shown = options.json || !options.quiet || options.svg.has_value();
  const bool tellnames = options.list || options.json || options.renamemap.has_value();
  KeepResult kept = keepsort(file, KeepChoices{options.starts, options.inputfragmentorder, !options.nosymmetry, shown,
                                               options.renames(), tellnames, like});
  SortedFile sorted{std::move(kept.text), {}, kept.atoms, kept.qpeaks, std::move(kept.warnings), true, {}, {}};
  sorted.structure = std::move(kept.structure);
  sorted.renamed = std::move(kept.renamed);
  return sorted;
}

SortedFile sortinformat(const KeepFile& file, const Options& options, const KeepFile* like) {
  if (!options.classic) return keepchecked(file, options, like);
  const SilentConsole silent;
  SortedFile sorted = classicsort(file, startmode(options.starts), startquestions(options.starts));
  for (Warning& warning : startwarnings(options.starts, sorted.summary)) sorted.warnings.push_back(std::move(warning));
  return sorted;
}

// What the file itself gives cause to warn of comes before what the sort found.
SortedFile sortchecked(const KeepFile& file, const Options& options, const KeepFile* like) {
  SortedFile sorted = sortinformat(file, options, like);
  std::vector<Warning> warnings = inputwarnings(file);
  sorted.warnings.insert(sorted.warnings.begin(), std::make_move_iterator(warnings.begin()),
                         std::make_move_iterator(warnings.end()));
  return sorted;
}

void writewarnings(const std::string& input, const std::vector<Warning>& warnings) {
  for (const Warning& warning : warnings) std::cerr << warningline(input, warning);
  std::cerr << std::flush;
}

// --strict: the warnings are said, and the file is not written.
void refusewarned(const std::string& input, const std::vector<Warning>& warnings) {
  writewarnings(input, warnings);
  const std::string which = warnings.size() == 1 ? "the warning" : "the " + std::to_string(warnings.size()) + " warnings";
  throw InputError(0, "not written: --strict makes " + which + " above a failure");
}

// Standard output when there is no target or it is "-"; a terminal, a pipe or a device
// straight; a regular file whole or not at all.
void writeoutput(const std::optional<std::string>& target, const std::function<void(const ByteSink&)>& produce) {
  if (!target || *target == kStandardInput) {
    produce([](std::string_view bytes) {
      if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
        throw FileFault{"standard output", InputError(0, "cannot write")};
      }
    });
    if (std::fflush(stdout) != 0) throw FileFault{"standard output", InputError(0, "cannot write")};
    return;
  }
  try {
    if (isstream(*target)) {
      std::string text;
      produce([&text](std::string_view bytes) { text += bytes; });
      writestraight(*target, text);
    } else {
      writewhole(*target, produce);
    }
  } catch (const InputError& error) {
    throw FileFault{*target, error};
  }
}

void writeoutput(const std::optional<std::string>& target, std::string_view text) {
  writeoutput(target, [text](const ByteSink& sink) { sink(text); });
}

// The same file, or two names for one file that does not exist yet.
bool sametarget(const std::string& a, const std::string& b) {
  if (samefile(a, b)) return true;
  std::error_code failed;
  const auto first = std::filesystem::weakly_canonical(a, failed);
  if (failed) return a == b;
  const auto second = std::filesystem::weakly_canonical(b, failed);
  return failed ? a == b : first == second;
}

// A picture or a table of names (`what`) needs a file of its own.
void refuseover(const Job& job, const std::string& target, const std::string& what) {
  if (target == kStandardInput) return;
  if (job.input != kStandardInput && sametarget(job.input, target)) {
    throw FileFault{target, InputError(0, "is the input file too; " + what + " needs a file of its own")};
  }
  if (job.output && *job.output != kStandardInput && sametarget(*job.output, target)) {
    throw FileFault{target, InputError(0, "is the output file too; " + what + " needs a file of its own")};
  }
}

// Drawn and written before the sorted file, so that a picture that cannot be written leaves
// every file as it was.
void writepicture(const Job& job, const Options& options, const SortedFile& sorted) {
  if (!options.svg) return;
  PictureOptions picture;
  picture.title = shownname(job.input, false);
  writeoutput(options.svg, [&](const ByteSink& sink) { drawpicture(sorted.structure, picture, sink); });
}

void refusesameasinput(const Job& job) {
  if (job.inplace || !job.output || *job.output == kStandardInput || job.input == kStandardInput) return;
  if (samefile(job.input, *job.output)) {
    throw FileFault{*job.output, InputError(0, "is the input file too; use -i to sort a file in place")};
  }
}

void printstats(const std::string& input, std::string_view bytes) {
  const OrderQuality quality = orderquality(bytes);
  std::cout << input << ": " << quality.atoms << " atoms\n" << qualityreport(quality) << std::flush;
}

// Sorting would change no byte, or the run fails with the report saying so.
void checkorder(const std::string& input, std::string_view bytes, const SortedFile& sorted, const Options& options) {
  const bool insorted = sorted.text == bytes;
  const bool named = options.renames();
  const std::string how = options.like ? "--like" : "--rename";
  const std::string verdict = named ? (insorted ? "sorted and named already" : "not sorted and named: " + how + " would change it")
                                    : (insorted ? "in sorted order already" : "not in sorted order: sorting would change it");
  if (options.json) {
    const std::string outcome = named ? (insorted ? "sorted and named" : "not sorted and named")
                                      : (insorted ? "in sorted order" : "not in sorted order");
    std::cerr << jsonreport(input, outcome, sorted) << std::flush;
  } else if (options.quiet) {
    writewarnings(input, sorted.warnings);
  } else {
    std::cerr << report(input, verdict, sorted, options.list) << std::flush;
  }
  if (!insorted) throw NotSorted{};
}

// The reference file of --like, read and checked as an input is; its faults name it.
struct Reference {
  std::string bytes;
  std::optional<KeepFile> file;
};

void readreference(const Options& options, Reference& ref) {
  if (!options.like) return;
  try {
    ref.bytes = readinput(*options.like);
    ref.file.emplace(checkedinput(ref.bytes));
    const auto& atoms = ref.file->atoms;
    if (std::none_of(atoms.begin(), atoms.end(), [](const KeepAtom& atom) { return !atom.qpeak; })) {
      throw InputError(0, "has no atoms to take an order and names from");
    }
  } catch (const InputError& error) {
    throw FileFault{shownname(*options.like, false), error};
  }
}

void runjob(const Job& job, const Options& options) {
  refusesameasinput(job);
  if (options.svg) refuseover(job, *options.svg, "the picture");
  if (options.renamemap) refuseover(job, *options.renamemap, "the table of names");
  if (options.like && job.output && *job.output != kStandardInput && *options.like != kStandardInput &&
      sametarget(*job.output, *options.like)) {
    throw FileFault{*job.output, InputError(0, "is the reference file too, which --like only reads")};
  }
  const std::string bytes = readinput(job.input);
  const KeepFile file = checkedinput(bytes);
  if (options.stats) {
    printstats(shownname(job.input, false), bytes);
    return;
  }
  Reference ref;
  readreference(options, ref);
  const SortedFile sorted = sortchecked(file, options, ref.file ? &*ref.file : nullptr);
  const std::string input = shownname(job.input, false);
  if (options.strict && !sorted.warnings.empty()) refusewarned(input, sorted.warnings);
  if (options.check) {
    checkorder(input, bytes, sorted, options);
    return;
  }
  writepicture(job, options, sorted);
  if (options.renamemap) writeoutput(options.renamemap, renametable(sorted.renamed));
  writeoutput(job.output, sorted.text);
  const std::string shown = job.output ? shownname(*job.output, true) : "standard output";
  if (options.json) {
    std::cerr << jsonreport(input, "written to " + shown, sorted) << std::flush;
    return;
  }
  if (options.quiet) {
    // Quiet drops the report, not what went other than asked.
    writewarnings(input, sorted.warnings);
    return;
  }
  std::cerr << report(input, "written to " + shown, sorted, options.list);
  if (options.svg) std::cerr << "picture written to " << shownname(*options.svg, true) << '\n';
  std::cerr << std::flush;
}

// How a job ended: --check tells a file it could not judge from one that is not sorted.
enum class Outcome { done, notsorted, failed };

void fail(const std::string& file, const InputError& error) {
  std::cerr << "fragsort: " << file;
  if (error.line > 0) std::cerr << ':' << error.line;
  std::cerr << ": " << error.what() << '\n' << std::flush;
}

// Runs one job; when it failed, with its message written.
Outcome tryjob(const Job& job, const Options& options) {
  const std::string input = shownname(job.input, false);
  try {
    runjob(job, options);
    return Outcome::done;
  } catch (const NotSorted&) {
    return Outcome::notsorted;
  } catch (const FileFault& fault) {
    fail(fault.file, fault.error);
  } catch (const InputError& error) {
    fail(input, error);
  } catch (const std::bad_alloc&) {
    fail(input, InputError(0, "out of memory"));
  }
  return Outcome::failed;
}

// As cmp does: 1 for a difference, 2 for trouble; without --check every failure is 1.
int exitstatus(Outcome worst, const Options& options) {
  switch (worst) {
    case Outcome::done: return 0;
    case Outcome::notsorted: return 1;
    case Outcome::failed: return options.check ? 2 : 1;
  }
  return 1;
}

std::vector<Job> jobsof(const Options& options) {
  std::vector<Job> jobs;
  for (const std::string& input : options.inputs) {
    jobs.push_back(Job{input, options.inplace ? std::optional<std::string>(input) : options.output,
                       options.inplace});
  }
  return jobs;
}

}  // namespace

int commandline(int argc, const char* const* argv) {
  auto parsed = parseoptions(argc, argv, std::cout, std::cerr);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const Options& options = std::get<Options>(parsed);
  Outcome worst = Outcome::done;
  for (const Job& job : jobsof(options)) worst = std::max(worst, tryjob(job, options));
  return exitstatus(worst, options);
}
