// The command line run whole on inputs it must refuse and outputs that are no regular file:
// every refusal with its message, line and status and nothing written, in both formats; a
// structure with no atoms; /dev/stdout, /dev/fd/1 and a named pipe; -s "" and --strict; damaged
// input, which is never passed over in silence, and --check's three answers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/runprogram.hpp"

namespace fs = std::filesystem;

namespace {

const std::string kHead = "TITL refusals\nCELL 0.71073 10 11 12 90 100 90\nSFAC C H O\nUNIT 4 4 4\n";
// With a cell edge a of 10, a step of 0.1 in x is a distance of 1.0, so each atom is bonded to the
// next and the reports speak of one fragment of 3 atoms.
const std::string kAtoms = "C1 1 0.1 0.2 0.3 11 0.02\nC2 1 0.2 0.2 0.3 11 0.02\nO1 3 0.3 0.2 0.3 11 0.02\n";
const std::string kTail = "HKLF 4\nEND\n";
// The strings here are built from one another while the program starts, in the order they stand,
// so each must come after the ones it uses. The tables further down depend on this too.
const std::string kFile = kHead + kAtoms + kTail;
const std::string kOld = "old content\n";

std::string withcell(const std::string& cell) {
  return "TITL refusals\n" + cell + "\nSFAC C H O\nUNIT 4 4 4\n" + kAtoms + kTail;
}

// A directory is listed in no fixed order, so the names are sorted before they can be compared
// with a fixed list.
std::vector<std::string> filesin(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Which formats a row holds for. The refusals use classiconly, where the keep format must then
// accept the same input; the damage table uses keeponly, where the classic run is left out.
enum Formats { both, classiconly, keeponly };

// One input or set of arguments that must be refused. The arguments hold only what is special to
// the row: the test adds --classic, the output and the input itself. The errors are the whole
// error output, compared to the letter.
struct Refusal {
  const char* what;
  std::string input;
  std::vector<std::string> arguments;
  std::string errors;
  // 1 for a refused input or a warning under --strict, 2 for a fault in the arguments themselves,
  // which also brings the hint to try --help.
  int status = 1;
  Formats formats = both;
  std::string classicerrors = {};  // when the classic format words it otherwise
};

const std::vector<Refusal> kRefusals{
    {"no CELL line", kHead.substr(kHead.find("SFAC")) + kAtoms + kTail, {},
     "fragsort: in.res: no CELL line: the cell is needed to find the bonds\n"},
    {"a CELL with two numbers", withcell("CELL 0.71 10"), {},
     "fragsort: in.res:2: CELL needs seven numbers (the wavelength, a, b, c, alpha, beta, gamma); this line has 2\n"},
    {"a zero cell length", withcell("CELL 0.71 10 11 0 90 90 90"), {},
     "fragsort: in.res:2: CELL length c is 0; a length must be above zero\n"},
    {"a 200-degree angle", withcell("CELL 0.71 10 11 12 90 200 90"), {},
     "fragsort: in.res:2: CELL angle beta is 200 degrees; an angle must lie between 0 and 180\n"},
    {"angles that make no cell", withcell("CELL 0.71 10 11 12 100 120 140"), {},
     "fragsort: in.res:2: CELL angles 100, 120 and 140 degrees make no cell (each must be below the other two "
     "together, and all three below 360)\n"},
    {"a coordinate that cannot be read", kHead + "C1 1 0.1 0.2 0.3 11 0.02\nC2 1 0.9x1392 0.2 0.3 11 0.02\n" + kTail, {},
     "fragsort: in.res:6: atom C2: number '0.9x1392' cannot be read\n"},
    {"an SFAC number that names no element", kHead + "C1 7 0.1 0.2 0.3 11 0.02\n" + kTail, {},
     "fragsort: in.res:5: atom C1: SFAC number 7 names no element (the SFAC lines name 3 elements)\n"},
    {"lines that end in a CR alone", "TITL mac\rCELL 0.71 10 11 12 90 90 90\rSFAC C\rC1 1 0.1 0.2 0.3\r", {},
     "fragsort: in.res:1: lines end in a CR alone (an old Mac file); change the line ends to LF first, for "
     "example with tr '\\r' '\\n'\n"},
    {"an atom the classic reader would take behind HKLF", kHead + kAtoms + "HKLF 4\nC9 1 0.5 0.5 0.5\nEND\n", {},
     "fragsort: in.res:9: the classic format would take this line for an atom (it stands after HKLF, and the "
     "classic format reads on up to END)\n",
     1, classiconly},
    {"a warning with --strict", kFile, {"--strict", "-s", "X99"},
     "fragsort: in.res: warning: no atom is named X99\n"
     "fragsort: in.res: not written: --strict makes the warning above a failure\n",
     1, both,
     "fragsort: in.res: warning: start atom X99 names no atom\n"
     "fragsort: in.res: not written: --strict makes the warning above a failure\n"},
    {"two warnings with --strict and --quiet", kFile, {"--strict", "-q", "-s", "X99", "-s", "Y1"},
     "fragsort: in.res: warning: no atom is named X99\n"
     "fragsort: in.res: warning: no atom is named Y1\n"
     "fragsort: in.res: not written: --strict makes the 2 warnings above a failure\n",
     1, both,
     "fragsort: in.res: warning: start atom X99 names no atom\n"
     "fragsort: in.res: warning: start atom Y1 names no atom\n"
     "fragsort: in.res: not written: --strict makes the 2 warnings above a failure\n"},
    {"an empty start atom", kFile, {"-s", ""},
     "fragsort: --start: a start atom needs a name\nTry 'fragsort --help' for more information.\n", 2},
    {"a blank start atom", kFile, {"--start", "  "},
     "fragsort: --start: a start atom needs a name\nTry 'fragsort --help' for more information.\n", 2},
};

TEST(CommandLineInputs, EveryRefusalNamesTheFaultAndWritesNothing) {
  for (const Refusal& refusal : kRefusals) {
    for (const bool classic : {false, true}) {
      SCOPED_TRACE(std::string(refusal.what) + (classic ? ", classic format" : ", keep format"));
      const Scratch scratch;
      scratch.put("in.res", refusal.input);
      // The output file exists beforehand, so a run that empties or replaces it before finding the
      // fault is caught, not only one that creates it.
      scratch.put("out.res", kOld);
      std::vector<std::string> arguments = refusal.arguments;
      if (classic) arguments.push_back("--classic");
      arguments.insert(arguments.end(), {"-o", "out.res", "in.res"});
      const RunResult run = runcommand(scratch, arguments);
      if (refusal.formats == classiconly && !classic) {
        // The keep format has accepted this input and written out.res, so the checks for an
        // untouched file below do not apply.
        EXPECT_EQ(run.status, 0) << run.errors;
        continue;
      }
      EXPECT_EQ(run.status, refusal.status);
      EXPECT_EQ(run.errors, classic && !refusal.classicerrors.empty() ? refusal.classicerrors : refusal.errors);
      EXPECT_EQ(run.console, "");
      EXPECT_EQ(scratch.get("out.res"), kOld);
      EXPECT_EQ(scratch.get("in.res"), refusal.input);
      // The full listing also catches a temporary file left behind by a refused run.
      EXPECT_EQ(filesin(scratch.dir()), (std::vector<std::string>{"in.res", "out.res"}));
    }
  }
}

// Meant for text with bare LF ends: a line that already ends in CR LF would come out with two CRs.
std::string crlf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// What the command line writes for `input` with `arguments` ("-o out.res" and the input
// added), or "" when it fails.
std::string sortedby(const std::string& input, std::vector<std::string> arguments) {
  // The run has a folder of its own, so it cannot touch the files of the test that calls it. The
  // empty result of a failed run then differs from the output under test, and the comparison fails
  // instead of passing by chance.
  const Scratch scratch;
  scratch.put("in.res", input);
  arguments.insert(arguments.end(), {"-q", "-o", "out.res", "in.res"});
  return runcommand(scratch, arguments).status == 0 ? scratch.get("out.res") : "";
}

const std::string kCutShort = kHead + kAtoms;
// kFile's atoms as the default format writes them: C1 and O1 stand equally far from the centre,
// and the tie goes to the heavier element.
const std::string kSorted = kHead + "O1 3 0.3 0.2 0.3 11 0.02\nC2 1 0.2 0.2 0.3 11 0.02\nC1 1 0.1 0.2 0.3 11 0.02\n" + kTail;
// The atoms stand as C1, C2, O1 while the sorted order is O1, C2, C1, so --check has to answer 1
// for this file.
const std::string kUnsorted = kFile;
// Dropping the last byte takes only the final LF, so the file ends in END and a lone CR, while all
// the lines before it keep CR LF.
const std::string kCrAtTheEnd = crlf(kFile).substr(0, crlf(kFile).size() - 1);
const std::string kCutShortReport = "fragsort: in.res: warning: no HKLF or END: the file may be cut short\n";

// One input with its arguments and the outcome expected in each format. Unlike a refusal, a row
// can succeed with a warning, so it also says what out.res must hold: the exact text for the
// default format, and for the classic format another input whose classic output must be equal.
struct Damage {
  const char* what;
  std::string input;                    // in.res
  std::vector<std::string> arguments;   // all of them; --classic is added for the classic run
  int status;
  std::string errors;
  std::string classicerrors;            // when the classic format words it otherwise
  std::string written;                  // out.res in the default format; kOld: nothing written
  // Needed wherever the classic run writes a file. It stays empty in rows that write nothing,
  // where it is never looked at.
  std::string classicsameas = {};       // the input whose classic output out.res must equal
  Formats formats = both;
};

// In the first row the default format must add no closing lines: the expected text is kSorted less
// the length of kTail. The classic format must write the same as for the whole of kFile, closing
// lines included. Its report differs as well, since 3 atoms are fewer than the 30 it needs to
// re-sort.
const std::vector<Damage> kDamage{
    {"a file cut short: no HKLF and no END", kCutShort, {"-o", "out.res", "in.res"}, 0,
     "in.res: 3 atoms read\n  fragment 1: 3 atoms, sorted from O1\n" + kCutShortReport + "written to out.res\n",
     "in.res: 3 atoms read\n  fragment 1: 3 atoms, not re-sorted (fewer than 30 atoms)\n" + kCutShortReport +
         "written to out.res\n",
     kSorted.substr(0, kSorted.size() - kTail.size()), kFile},
    {"a file cut short, with --strict", kCutShort, {"--strict", "-o", "out.res", "in.res"}, 1,
     kCutShortReport + "fragsort: in.res: not written: --strict makes the warning above a failure\n", "", kOld},
    {"an atom line with two coordinates", kHead + "C1 1 0.1 0.2 0.3 11 0.02\nC5    1   -0.268780    1.071728\n" + kTail,
     {"-o", "out.res", "in.res"}, 1,
     "fragsort: in.res:6: atom C5: only 2 coordinates; an atom line needs three (x, y and z)\n", "", kOld},
    {"an atom line with one coordinate", kHead + "C1 1 0.1 0.2 0.3 11 0.02\nC5 1 0.5\n" + kTail,
     {"-o", "out.res", "in.res"}, 1,
     "fragsort: in.res:6: atom C5: only 1 coordinate; an atom line needs three (x, y and z)\n", "", kOld},
    {"a CR LF file whose last line ends in CR alone", kCrAtTheEnd, {"-q", "-o", "out.res", "in.res"}, 0, "", "",
     crlf(kSorted).substr(0, crlf(kSorted).size() - 1), crlf(kFile)},
    {"a start atom that names no atom", kFile, {"-s", "X9", "-o", "out.res", "in.res"}, 0,
     "in.res: 3 atoms read\n  fragment 1: 3 atoms, sorted from O1\nfragsort: in.res: warning: no atom is named X9\n"
     "written to out.res\n",
     "in.res: 3 atoms read\n  fragment 1: 3 atoms, not re-sorted (fewer than 30 atoms)\nfragsort: in.res: warning: "
     "start atom X9 names no atom\nwritten to out.res\n",
     kSorted, kFile},
    // The classic format never writes a file's own bytes again.
    {"--check, sorted", kSorted, {"-q", "--check", "in.res"}, 0, "", "", kOld, {}, keeponly},
    {"--check, not sorted", kUnsorted, {"-q", "--check", "in.res"}, 1, "", "", kOld},
    {"--check, a file that cannot be read", kFile, {"--check", "missing.res"}, 2,
     "fragsort: missing.res: cannot read: no such file\n", "", kOld},
    {"--check, a file that is refused", withcell("CELL 0.71 10"), {"--check", "in.res"}, 2,
     "fragsort: in.res:2: CELL needs seven numbers (the wavelength, a, b, c, alpha, beta, gamma); this line has 2\n",
     "", kOld},
    {"--check, a usage error", kFile, {"--check", "-o", "out.res", "in.res"}, 2,
     "fragsort: --check writes no file: it goes with none of --in-place, --output, --stats, --svg\n"
     "Try 'fragsort --help' for more information.\n",
     "", kOld},
};

TEST(CommandLineInputs, DamagedInputIsNeverPassedOverInSilence) {
  for (const Damage& damage : kDamage) {
    for (const bool classic : {false, true}) {
      if (classic && damage.formats == keeponly) continue;
      SCOPED_TRACE(std::string(damage.what) + (classic ? ", classic format" : ", keep format"));
      const Scratch scratch;
      scratch.put("in.res", damage.input);
      scratch.put("out.res", kOld);
      std::vector<std::string> arguments = damage.arguments;
      // The row's arguments already end with the input file, so --classic goes in front of them.
      if (classic) arguments.insert(arguments.begin(), "--classic");
      const RunResult run = runcommand(scratch, arguments);
      EXPECT_EQ(run.status, damage.status);
      EXPECT_EQ(run.errors, classic && !damage.classicerrors.empty() ? damage.classicerrors : damage.errors);
      EXPECT_EQ(run.console, "");
      EXPECT_EQ(scratch.get("in.res"), damage.input);
      // The old content doubles as the mark for a row that writes nothing; this check comes first
      // because it holds for both formats.
      if (damage.written == kOld) {
        EXPECT_EQ(scratch.get("out.res"), kOld);
      } else if (classic) {
        // The expected bytes come from a second run of the program, so this shows that two inputs
        // give the same classic output, not what that output is.
        EXPECT_EQ(scratch.get("out.res"), sortedby(damage.classicsameas, {"--classic"}));
      } else {
        EXPECT_EQ(scratch.get("out.res"), damage.written);
      }
    }
  }
}

// A cell length of 0 must stop the run before any figure is printed: the console stays empty and
// the message is the one a sorting run gives.
TEST(CommandLineInputs, TheOrderFiguresAreGivenOnlyForAFileThatPassesTheChecks) {
  const Scratch scratch;
  scratch.put("in.res", withcell("CELL 0.71 10 11 0 90 90 90"));
  const RunResult run = runcommand(scratch, {"--stats", "in.res"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "fragsort: in.res:2: CELL length c is 0; a length must be above zero\n");
  EXPECT_EQ(run.console, "");
}

TEST(CommandLineInputs, StrictWithoutWarningsWritesAsUsual) {
  const Scratch scratch;
  scratch.put("in.res", kFile);
  // Asserted, not just expected, because the comparison below needs plain.res to exist.
  ASSERT_EQ(runcommand(scratch, {"-q", "-o", "plain.res", "in.res"}).status, 0);
  const RunResult strict = runcommand(scratch, {"--strict", "-o", "strict.res", "in.res"});
  EXPECT_EQ(strict.status, 0) << strict.errors;
  EXPECT_EQ(scratch.get("strict.res"), scratch.get("plain.res"));
}

// A structure not yet solved: keep mode writes it as it is; the classic format writes what the
// dialogue writes for it, the saved header lines and the closing lines.
TEST(CommandLineInputs, AFileWithoutAtomsIsWrittenWithNothingToSort) {
  // The L.S. and PLAN lines tell the two formats apart: the keep format must give them back with
  // their LF ends, the classic format leaves them out.
  const std::string unsolved = kHead + "L.S. 10\nPLAN 20\n" + kTail;
  const Scratch scratch;
  scratch.put("in.res", unsolved);
  const RunResult keep = runcommand(scratch, {"-o", "keep.res", "in.res"});
  EXPECT_EQ(keep.status, 0);
  EXPECT_EQ(keep.errors, "in.res: no atoms to sort\nwritten to keep.res\n");
  EXPECT_EQ(scratch.get("keep.res"), unsolved);

  const RunResult classic = runcommand(scratch, {"--classic", "-o", "classic.res", "in.res"});
  EXPECT_EQ(classic.status, 0);
  EXPECT_EQ(classic.errors, "in.res: no atoms to sort\nwritten to classic.res\n");
  // The dialogue is fed the input name, the output name and four blank lines.
  ASSERT_EQ(runprogram(scratch, "in.res\ndialogue.res\n\n\n\n\n").status, 0);
  EXPECT_EQ(scratch.get("classic.res"), scratch.get("dialogue.res"));
  // Spelled out as well, so that a change that alters both the dialogue and the command line alike
  // is still noticed.
  EXPECT_EQ(scratch.get("classic.res"),
            "TITL refusals\r\nCELL 0.71073 10 11 12 90 100 90\r\nSFAC C H O\r\nUNIT 4 4 4\r\nHKLF 4\r\nEND\r\n");
}

// Reads all that is written into a named pipe, on a thread of its own, while the program runs.
// It holds a write end of its own until asked for the bytes, so that it never waits for a
// writer that does not come, and sees the end only once the program has finished.
class PipeReader {
 public:
  explicit PipeReader(const fs::path& pipe) {
    if (mkfifo(pipe.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    // Opening a pipe for reading normally waits for a writer; O_NONBLOCK makes it return at once.
    // The read end must come first, since the blocking open for writing on the next line would
    // otherwise wait for a reader for ever.
    reading_ = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    holding_ = open(pipe.c_str(), O_WRONLY);
    if (reading_ < 0 || holding_ < 0) throw std::runtime_error("cannot open the pipe");
    // Back to blocking reads: otherwise a read from a pipe that is still empty would fail with
    // EAGAIN, and the loop below would stop before the program has written anything.
    fcntl(reading_, F_SETFL, fcntl(reading_, F_GETFL) & ~O_NONBLOCK);
    // Started last, when both ends are open. The thread uses this object's members through its
    // address, so the object must stay where it is until the thread is joined.
    thread_ = std::thread([this] {
      char block[4096];
      // A read gives 0 only when no write end is open any more, so holding_ keeps the loop alive.
      // A read broken off by a signal is tried again; any other error ends the loop.
      for (ssize_t got; (got = read(reading_, block, sizeof block)) != 0;) {
        if (got > 0) bytes_.append(block, static_cast<size_t>(got));
        if (got < 0 && errno != EINTR) break;
      }
    });
  }
  ~PipeReader() {
    // Ends the thread even if a test never asked for the bytes: destroying a std::thread that is
    // still joinable would terminate the whole test program. Only then may the read end be closed.
    bytes();
    close(reading_);
  }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  // Call this only after the program has finished: it gives up the held write end, and if no other
  // were open yet the reader would stop with nothing. The write end is closed before the join, or
  // the join would wait for ever. Later calls find the thread already joined and return the same
  // bytes.
  const std::string& bytes() {
    if (thread_.joinable()) {
      close(holding_);
      thread_.join();
    }
    return bytes_;
  }

 private:
  int reading_ = -1;
  int holding_ = -1;
  // Belongs to the thread until it is joined, which is why it is handed out only through bytes().
  std::string bytes_;
  std::thread thread_;
};

TEST(CommandLineInputs, StreamsAreWrittenStraight) {
  const Scratch scratch;
  scratch.put("in.res", kFile);
  for (const bool classic : {false, true}) {
    SCOPED_TRACE(classic ? "classic format" : "keep format");
    std::vector<std::string> format;
    if (classic) format.push_back("--classic");
    const auto arguments = [&format](const std::string& output) {
      std::vector<std::string> all = format;
      all.insert(all.end(), {"-o", output, "in.res"});
      return all;
    };
    ASSERT_EQ(runcommand(scratch, arguments("file.res")).status, 0);
    // The bytes written to an ordinary file are the measure for every kind of stream below.
    const std::string expected = scratch.get("file.res");
    // Removed so that the listing at the end of the round can expect in.res alone.
    fs::remove(scratch.dir() / "file.res");

    // Standard output a pipe, named through /dev.
    for (const std::string stdoutname : {"/dev/stdout", "/dev/fd/1"}) {
      // The pipe lives in a separate folder, so it does not show up beside in.res.
      const Scratch pipes;
      const fs::path pipe = pipes.dir() / "stdout";
      PipeReader reader(pipe);
      const RunResult run = runcommand(scratch, arguments(stdoutname), {}, [&pipe] {
        // This open does not wait, since the reader already holds a read end. The spare descriptor
        // is closed once standard output refers to the pipe.
        const int fd = open(pipe.c_str(), O_WRONLY);
        if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(126);
        close(fd);
      });
      EXPECT_EQ(run.status, 0) << run.errors;
      EXPECT_TRUE(run.errors.starts_with("in.res: 3 atoms read\n")) << run.errors;
      EXPECT_TRUE(run.errors.ends_with("written to " + stdoutname + "\n")) << run.errors;
      // Asked for only now that the run is over, since this call closes the reader's own write
      // end.
      EXPECT_EQ(reader.bytes(), expected) << stdoutname;
    }

    // Standard output a regular file, named through /dev: replaced whole as any file.
    const RunResult tofile = runcommand(scratch, arguments("/dev/stdout"));
    EXPECT_EQ(tofile.status, 0) << tofile.errors;
    EXPECT_EQ(tofile.console, expected);

    // A named pipe stays a pipe.
    PipeReader reader(scratch.dir() / "pipe");
    const RunResult topipe = runcommand(scratch, arguments("pipe"));
    EXPECT_EQ(topipe.status, 0) << topipe.errors;
    EXPECT_EQ(reader.bytes(), expected);
    // Catches an output that was written to a new file and renamed over the pipe, which would
    // leave a regular file under this name.
    EXPECT_TRUE(fs::is_fifo(scratch.dir() / "pipe"));
    // The next round makes a pipe of the same name, and mkfifo fails if the name is taken.
    fs::remove(scratch.dir() / "pipe");
    EXPECT_EQ(filesin(scratch.dir()), std::vector<std::string>{"in.res"});
  }
}

}  // namespace
