// One job per input: read it whole, sort it in the chosen format, write it whole, report.
// Every fault of a job ends as one line `fragsort: file[:line]: what` and status 1.
#include "cli/commandline.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <new>
#include <optional>
#include <string>

#include "cli/classicfile.hpp"
#include "cli/inputfile.hpp"
#include "cli/options.hpp"
#include "cli/report.hpp"
#include "cli/startatoms.hpp"
#include "cli/wholefile.hpp"
#include "input/keywords.hpp"
#include "keep/keepsort.hpp"
#include "model/inputerror.hpp"
#include "quality/orderquality.hpp"
#include "picture/picture.hpp"
#include "records/units.hpp"

namespace {

struct Job {
  std::string input;
  std::optional<std::string> output;  // none: standard output
  bool inplace = false;
};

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

bool hascellline(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = std::min(bytes.find('\n', at), bytes.size());
    const std::string_view line = bytes.substr(at, end - at);
    std::array<char, 4> key{};
    if (line.size() >= key.size()) {
      std::copy_n(line.begin(), key.size(), key.begin());
      if (uppercasekey(key) == std::array<char, 4>{'C', 'E', 'L', 'L'}) return true;
    }
    at = end + 1;
  }
  return false;
}

void refusenontext(std::string_view bytes) {
  if (bytes.empty()) throw InputError(0, "is empty");
  if (bytes.find('\0') != std::string_view::npos) {
    throw InputError(0, "not a SHELX instruction file (it holds binary data)");
  }
}

SortedFile keepbytes(std::string_view bytes, const Options& options) {
  KeepResult kept = keepsort(bytes, KeepChoices{options.starts, options.inputfragmentorder, !options.nosymmetry});
  SortedFile sorted{std::move(kept.text), {}, kept.atoms, kept.qpeaks, std::move(kept.warnings), true, {}};
  sorted.structure = std::move(kept.structure);
  return sorted;
}

SortedFile sortbytes(std::string_view bytes, const Options& options) {
  if (!options.classic) return keepbytes(bytes, options);
  const SilentConsole silent;
  SortedFile sorted = classicsort(bytes, startmode(options.starts), startquestions(options.starts));
  for (std::string& warning : startwarnings(options.starts, sorted.summary)) sorted.warnings.push_back(std::move(warning));
  return sorted;
}

const InputError kNotShelx(0, "not a SHELX instruction file (no CELL line and no atoms)");

// A file without a CELL line that yields no atoms, or that the reader refuses, is no
// instruction file at all: say so rather than what the reader tripped over.
SortedFile sortshelx(std::string_view bytes, const Options& options) {
  SortedFile sorted;
  try {
    sorted = sortbytes(bytes, options);
  } catch (const InputError&) {
    if (!hascellline(bytes)) throw kNotShelx;
    throw;
  }
  if (sorted.atoms == 0 && !hascellline(bytes)) throw kNotShelx;
  return sorted;
}

// Standard output when there is no target or it is "-".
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
    writewhole(*target, produce);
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

void refusepictureover(const Job& job, const std::string& svg) {
  if (svg == kStandardInput) return;
  if (job.input != kStandardInput && sametarget(job.input, svg)) {
    throw FileFault{svg, InputError(0, "is the input file too; the picture needs a file of its own")};
  }
  if (job.output && *job.output != kStandardInput && sametarget(*job.output, svg)) {
    throw FileFault{svg, InputError(0, "is the output file too; the picture needs a file of its own")};
  }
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

// Drawn and written before the sorted file, so that a picture that cannot be written leaves
// every file as it was.
void writepicture(const Job& job, const Options& options, const SortedFile& sorted) {
  if (!options.svg) return;
  PictureOptions picture;
  picture.title = shownname(job.input, false);
  writeoutput(options.svg, [&](const ByteSink& sink) { drawpicture(sorted.structure, picture, sink); });
}

void runjob(const Job& job, const Options& options) {
  refusesameasinput(job);
  if (options.svg) refusepictureover(job, *options.svg);
  const std::string bytes = readinput(job.input);
  refusenontext(bytes);
  if (options.stats) {
    printstats(shownname(job.input, false), bytes);
    return;
  }
  SortedFile sorted = sortshelx(bytes, options);
  writepicture(job, options, sorted);
  writeoutput(job.output, sorted.text);
  const std::string input = shownname(job.input, false);
  if (options.quiet) {
    // Quiet drops the report, not what went other than asked.
    for (const std::string& warning : sorted.warnings) std::cerr << "fragsort: " << input << ": warning: " << warning << '\n';
    std::cerr << std::flush;
    return;
  }
  const std::string shown = job.output ? shownname(*job.output, true) : "standard output";
  std::cerr << report(input, shown, sorted, options.list);
  if (options.svg) std::cerr << "picture written to " << shownname(*options.svg, true) << '\n';
  std::cerr << std::flush;
}

void fail(const std::string& file, const InputError& error) {
  std::cerr << "fragsort: " << file;
  if (error.line > 0) std::cerr << ':' << error.line;
  std::cerr << ": " << error.what() << '\n' << std::flush;
}

// Runs one job; false when it failed, with its message written.
bool tryjob(const Job& job, const Options& options) {
  const std::string input = shownname(job.input, false);
  try {
    runjob(job, options);
    return true;
  } catch (const FileFault& fault) {
    fail(fault.file, fault.error);
  } catch (const InputError& error) {
    fail(input, error);
  } catch (const std::bad_alloc&) {
    fail(input, InputError(0, "out of memory"));
  }
  return false;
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
  bool allgood = true;
  for (const Job& job : jobsof(options)) allgood = tryjob(job, options) && allgood;
  return allgood ? 0 : 1;
}
