// The command line, run whole: options, reports, errors and their statuses, standard input and
// output, in-place sorting, and files left intact when a write fails.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/runprogram.hpp"

namespace fs = std::filesystem;

namespace {

// The definitions that follow depend on this order: objects in one source file are initialised
// from top to bottom, and kMolecule is read through kTypical before main starts.
const fs::path kTypical = fs::path(FRAGSORT_TESTDATA) / "e2e" / "typical-automatic";
const fs::path kNamed = fs::path(FRAGSORT_TESTDATA) / "e2e" / "typical-named-with-lists";
const std::string kMolecule = readfile(kTypical / "in" / "mol.res");
// Ends a usage error but not a fault in a file, so its presence in an expected text also tells the
// two kinds apart.
constexpr const char* kHint = "Try 'fragsort --help' for more information.\n";

// Text the user asked for is a result, not a complaint, so it goes to standard output with status
// 0 and standard error stays empty. The help is checked for two phrases so that its wording can
// change, while the version line is compared whole and has to be updated here with the program's
// number.
TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  const Scratch scratch;
  for (const std::string flag : {"--help", "-h"}) {
    const RunResult help = runcommand(scratch, {flag});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.errors, "");
    EXPECT_NE(help.console.find("Usage: fragsort [OPTIONS] INPUT..."), std::string::npos) << help.console;
    EXPECT_NE(help.console.find("--classic"), std::string::npos);
  }
  for (const std::string flag : {"--version", "-V"}) {
    const RunResult version = runcommand(scratch, {flag});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.console, "fragsort 1.0.0\n");
  }
  // Neither option may leave a file behind, so the directory must still be empty.
  EXPECT_EQ(filesin(scratch.dir()), std::vector<std::string>{});
}

// `message` is the bare middle part; the test adds the "fragsort: " in front and the hint behind.
struct UsageCase {
  std::vector<std::string> arguments;
  std::string message;
};

TEST(CommandLine, UsageErrorsNameTheProblemAndPointToHelp) {
  const std::vector<UsageCase> cases{
      {{"--bogus", "mol.res"}, "The following argument was not expected: --bogus"},
      {{"-o"}, "--output: 1 required TEXT missing"},
      {{"-q"}, "INPUT is required"},
      {{"mol.res", "other.res"}, "one INPUT at a time, or several with --in-place"},
      {{"-i", "-o", "x.res", "mol.res"}, "--in-place and --output exclude each other"},
      {{"-i", "-"}, "--in-place needs files, not standard input"},
      {{"--svg"}, "--svg: 1 required TEXT missing"},
      {{"--classic", "--svg", "p.svg", "mol.res"}, "--svg and --classic exclude each other"},
      {{"-i", "--svg", "p.svg", "mol.res", "other.res"}, "--svg takes one INPUT"},
      {{"--svg", "-", "mol.res"}, "--svg - and the sorted file cannot both go to standard output"},
      {{"--svg", "-", "-o", "-", "mol.res"}, "--svg - and the sorted file cannot both go to standard output"},
  };
  for (const UsageCase& usage : cases) {
    const Scratch scratch;
    scratch.put("mol.res", kMolecule);
    const RunResult run = runcommand(scratch, usage.arguments);
    EXPECT_EQ(run.status, 2) << usage.message;
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(run.errors, "fragsort: " + usage.message + "\n" + kHint);
    EXPECT_EQ(filesin(scratch.dir()), std::vector<std::string>{"mol.res"});
    EXPECT_EQ(scratch.get("mol.res"), kMolecule);
  }
}

// As in UsageCase, but `errors` is the whole of standard error, without a hint.
struct FaultCase {
  std::vector<std::string> arguments;
  std::string errors;
};

// The command lines are well formed and the files are at fault, hence status 1 and a single line.
// Output that would overwrite the input is recognised by the file and not by its spelling:
// link.res leads to mol.res, and ./mol.res is mol.res. Standard input is empty here because no
// text is passed to runcommand.
TEST(CommandLine, FileFaultsGiveOneLineAndStatusOne) {
  const std::vector<FaultCase> cases{
      {{"missing.res"}, "fragsort: missing.res: cannot read: no such file\n"},
      {{"folder"}, "fragsort: folder: is a directory, not a file\n"},
      {{"-o", "mol.res", "mol.res"}, "fragsort: mol.res: is the input file too; use -i to sort a file in place\n"},
      {{"-o", "link.res", "mol.res"}, "fragsort: link.res: is the input file too; use -i to sort a file in place\n"},
      {{"-o", "nowhere/out.res", "mol.res"}, "fragsort: nowhere/out.res: cannot write: folder 'nowhere' does not exist\n"},
      {{"-o", "folder", "mol.res"}, "fragsort: folder: is a directory, not a file\n"},
      {{"empty.res"}, "fragsort: empty.res: is empty\n"},
      {{"prose.txt"}, "fragsort: prose.txt: not a SHELX instruction file (no CELL line and no atoms)\n"},
      {{"binary.res"}, "fragsort: binary.res: not a SHELX instruction file (it holds binary data)\n"},
      {{"-", "--classic"}, "fragsort: standard input: is empty\n"},
      // The picture is written first: when it cannot be, neither the sorted file nor the input changes.
      {{"--svg", "mol.res", "mol.res"}, "fragsort: mol.res: is the input file too; the picture needs a file of its own\n"},
      {{"-i", "--svg", "./mol.res", "mol.res"},
       "fragsort: ./mol.res: is the input file too; the picture needs a file of its own\n"},
      {{"-o", "out.res", "--svg", "out.res", "mol.res"},
       "fragsort: out.res: is the output file too; the picture needs a file of its own\n"},
      {{"-o", "out.res", "--svg", "nowhere/p.svg", "mol.res"},
       "fragsort: nowhere/p.svg: cannot write: folder 'nowhere' does not exist\n"},
      {{"-i", "--svg", "nowhere/p.svg", "mol.res"},
       "fragsort: nowhere/p.svg: cannot write: folder 'nowhere' does not exist\n"},
  };
  for (const FaultCase& fault : cases) {
    const Scratch scratch;
    scratch.put("mol.res", kMolecule);
    scratch.put("empty.res", "");
    scratch.put("prose.txt", "Dear colleague,\nplease find the structure attached.\n");
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end. Ten characters, the bytes 0, 1 and 2 and the literal's closing zero make 14. The text
    // starts with CELL, so the message about a missing CELL line would not fit, and the binary
    // data has to be noticed instead.
    scratch.put("binary.res", std::string("CELL 1 2 3\0\1\2", 14));
    fs::create_directory(scratch.dir() / "folder");
    // The link's target is relative and is resolved from the directory the link stands in.
    fs::create_symlink("mol.res", scratch.dir() / "link.res");
    // Taken before the run, so that a new or a vanished file shows up as a difference afterwards.
    const std::vector<std::string> before = filesin(scratch.dir());
    const RunResult run = runcommand(scratch, fault.arguments);
    EXPECT_EQ(run.status, 1) << fault.errors;
    EXPECT_EQ(run.errors, fault.errors);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(filesin(scratch.dir()), before);
    EXPECT_EQ(scratch.get("mol.res"), kMolecule);
  }
}

// The expected file is stored test data, so --classic is held to fixed bytes and not to another
// run of the same program.
TEST(CommandLine, ClassicEqualsTheDialoguesOutputFile) {
  const Scratch scratch;
  scratch.put("mol.res", kMolecule);
  const RunResult run = runcommand(scratch, {"--classic", "-o", "sorted.res", "mol.res"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(scratch.get("sorted.res"), readfile(kTypical / "out" / "sorted.res"));
  EXPECT_EQ(scratch.get("mol.res"), kMolecule);
}

// The input comes from kTypical and the expected file from kNamed, so the two data sets have to
// belong to the same molecule. The name is given in lower case to show that case does not matter.
TEST(CommandLine, NamedStartActsAsTheAnswerToTheFragmentsPrompt) {
  const Scratch scratch;
  scratch.put("mol.res", kMolecule);
  const RunResult run = runcommand(scratch, {"--classic", "-s", "h7", "-o", "sorted.res", "mol.res"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(scratch.get("sorted.res"), readfile(kNamed / "out" / "sorted.res"));
}

// The report accounts for all atoms: 100 in the fragment and 20 left over make 120. Start atoms
// are taken in the order given: H7 wins the fragment, X99 names nothing, and O1 comes too late
// because its fragment is already sorted from H7. The two unused ones are warnings and leave the
// status at 0.
TEST(CommandLine, ReportsFragmentsAndWhatBecameOfEachStartAtom) {
  const Scratch scratch;
  scratch.put("mol.res", kMolecule);
  const RunResult run =
      runcommand(scratch, {"--classic", "-s", "H7", "-s", "X99", "-s", "O1", "-o", "sorted.res", "mol.res"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors,
            "mol.res: 120 atoms read\n"
            "  fragment 1: 100 atoms, re-sorted from H7\n"
            "  20 atoms left without a fragment (the last 25 or fewer)\n"
            "fragsort: mol.res: warning: start atom X99 names no atom\n"
            "fragsort: mol.res: warning: start atom O1: its fragment 1 was re-sorted from H7\n"
            "written to sorted.res\n");
}

// Without -o the sorted file goes to standard output, so everything said about it has to keep to
// standard error. The -l run must therefore give the same standard output as the quiet one.
TEST(CommandLine, QuietKeepsOnlyWarningsAndListShowsTheAtoms) {
  const Scratch scratch;
  scratch.put("mol.res", kMolecule);
  const RunResult quiet = runcommand(scratch, {"--classic", "-q", "mol.res"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.errors, "");
  const RunResult warned = runcommand(scratch, {"--classic", "-q", "-s", "X99", "mol.res"});
  EXPECT_EQ(warned.errors, "fragsort: mol.res: warning: start atom X99 names no atom\n");
  const RunResult listed = runcommand(scratch, {"--classic", "-l", "mol.res"});
  EXPECT_EQ(listed.console, quiet.console);
  const size_t fragment = listed.errors.find("  fragment 1: 100 atoms, re-sorted from ");
  // ASSERT ends the test here, as the searches below start from this position and would mean
  // nothing without it. The start atom is not spelled out, so the line is found by its beginning;
  // the list of atoms has to start on the next line, indented by five spaces.
  ASSERT_NE(fragment, std::string::npos) << listed.errors;
  const size_t names = listed.errors.find('\n', fragment) + 1;
  EXPECT_EQ(listed.errors.substr(names, 5), "     ");
  EXPECT_NE(listed.errors.find("written to standard output\n"), std::string::npos);
}

// Reading from a file and from a pipe must give the same bytes, with the classic sort and without
// it. A single - stands for standard input as INPUT and for standard output after -o.
TEST(CommandLine, StandardInputAndOutputBothWays) {
  const Scratch scratch;
  scratch.put("mol.res", kMolecule);
  for (const bool classic : {false, true}) {
    std::vector<std::string> fromfile{"-o", "file.res", "mol.res"};
    std::vector<std::string> frompipe{"-o", "-", "-"};
    if (classic) {
      fromfile.push_back("--classic");
      frompipe.push_back("--classic");
    }
    ASSERT_EQ(runcommand(scratch, fromfile).status, 0);
    const RunResult piped = runcommand(scratch, frompipe, kMolecule);
    EXPECT_EQ(piped.status, 0) << piped.errors;
    EXPECT_EQ(piped.console, scratch.get("file.res"));
    // 31 is the length of the expected first line with its line break; what follows it differs
    // between the two modes.
    EXPECT_EQ(piped.errors.substr(0, 31), "standard input: 120 atoms read\n");
  }
  // A - taken as a file name would have created a file called that.
  EXPECT_FALSE(scratch.has("-"));
}

// A missing file among several sets the status to 1 but does not keep the others from being
// sorted. The expected bytes come from a run with -o, so -i is tested against the ordinary way of
// writing.
TEST(CommandLine, InPlaceSortsEachFileAndKeepsItsPermissions) {
  const Scratch scratch;
  scratch.put("a.res", kMolecule);
  scratch.put("b.res", kMolecule);
  scratch.put("mol.res", kMolecule);
  // Read and write for the owner and read for the group. A file replaced by a newly made one would
  // get default permissions unless they were carried over.
  fs::permissions(scratch.dir() / "b.res", fs::perms(0640));
  ASSERT_EQ(runcommand(scratch, {"-o", "expected.res", "mol.res"}).status, 0);
  const RunResult run = runcommand(scratch, {"-q", "-i", "a.res", "b.res", "missing.res"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "fragsort: missing.res: cannot read: no such file\n");
  EXPECT_EQ(scratch.get("a.res"), scratch.get("expected.res"));
  EXPECT_EQ(scratch.get("b.res"), scratch.get("expected.res"));
  EXPECT_EQ(fs::status(scratch.dir() / "b.res").permissions(), fs::perms(0640));
  // A link stays a link; the file it names is replaced.
  fs::create_symlink("a.res", scratch.dir() / "link.res");
  // Puts the unsorted text back: a.res already equals expected.res from the run above, so without
  // this the check after writing through the link would pass even if nothing had been written.
  scratch.put("a.res", kMolecule);
  ASSERT_EQ(runcommand(scratch, {"-q", "-o", "link.res", "mol.res"}).status, 0);
  EXPECT_TRUE(fs::is_symlink(scratch.dir() / "link.res"));
  EXPECT_EQ(scratch.get("a.res"), scratch.get("expected.res"));
  // The link goes first so that the listing shows just regular files; any temporary file left
  // behind would appear in it.
  fs::remove(scratch.dir() / "link.res");
  EXPECT_EQ(filesin(scratch.dir()), (std::vector<std::string>{"a.res", "b.res", "expected.res", "mol.res"}));
}

// Permissions do not hold for root: the program then runs as an ordinary user.
void asordinaryuser() {
  // Runs in a forked child before the program starts. The group has to be changed first, because
  // after setuid the process is no longer root and may not change it. If either call fails, the
  // child ends with 126 instead of going on as root, where the permission checks would mean
  // nothing. _exit skips the exit handlers and buffered output copied from the parent.
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
}

// Whether the program can be started as that user from where it was built.
bool ordinaryusercanrun() {
  // The switch of user cannot be undone, so it is tried in a child and the answer comes back as
  // its exit status. The 126 of a failed switch counts as no, like a program that cannot be
  // reached or executed.
  const pid_t child = fork();
  if (child == 0) {
    asordinaryuser();
    _exit(access(FRAGSORT_BINARY, X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(CommandLine, NoPermissionIsSaidPlainly) {
  // A build folder closed to other users, such as one under root's home, would make the runs below
  // fail for a reason that has nothing to do with the files being tested.
  if (!ordinaryusercanrun()) GTEST_SKIP() << "an ordinary user cannot start " << FRAGSORT_BINARY;
  const Scratch scratch;
  // Opens the directory to other users, who must be able to enter it before the permissions of the
  // single files can matter.
  fs::permissions(scratch.dir(), fs::perms(0755));
  scratch.put("mol.res", kMolecule);
  scratch.put("secret.res", kMolecule);
  fs::permissions(scratch.dir() / "secret.res", fs::perms::none);
  fs::create_directory(scratch.dir() / "locked");
  // A file anyone may write, in a folder where no new file can be made.
  scratch.put("locked/held.res", kMolecule);
  fs::permissions(scratch.dir() / "locked" / "held.res", fs::perms(0666));
  // Closed last, after held.res is in it: 0555 lets users list and enter the folder but not create
  // files there.
  fs::permissions(scratch.dir() / "locked", fs::perms(0555));
  const RunResult unreadable = runcommand(scratch, {"secret.res"}, {}, asordinaryuser);
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_EQ(unreadable.errors, "fragsort: secret.res: cannot read: permission denied\n");
  const RunResult unwritable = runcommand(scratch, {"-o", "locked/out.res", "mol.res"}, {}, asordinaryuser);
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.errors, "fragsort: locked/out.res: cannot write: permission denied\n");
  // held.res itself may be written by anyone, yet the run is refused: sorting in place first makes
  // a temporary file in the same folder. Overwriting the file directly instead would risk half a
  // file if the write failed.
  const RunResult inplace = runcommand(scratch, {"-i", "locked/held.res"}, {}, asordinaryuser);
  EXPECT_EQ(inplace.status, 1);
  EXPECT_EQ(inplace.errors,
            "fragsort: locked/held.res: cannot write: no temporary file can be made beside it in folder 'locked' "
            "(permission denied)\n");
  EXPECT_EQ(scratch.get("locked/held.res"), kMolecule);
  EXPECT_EQ(filesin(scratch.dir() / "locked"), std::vector<std::string>{"held.res"});
}

// A file-size limit makes the write fail part of the way through.
void limitfilesize(bool ignoresignal) {
  // Past 100 bytes the system sends SIGXFSZ, which by default ends the process. When the signal is
  // ignored, the write fails with EFBIG instead. The limit and an ignored signal both survive
  // exec, so they can be set in the child before the program is started.
  const rlimit small{100, 100};
  setrlimit(RLIMIT_FSIZE, &small);
  if (ignoresignal) std::signal(SIGXFSZ, SIG_IGN);
}

// The first round lets the program see the failed write and report it; the second kills it in the
// middle. In both the old out.res must survive whole, and the listing must show no partly written
// file beside it.
TEST(CommandLine, AFailingOrInterruptedWriteLeavesTheOldFileAsItWas) {
  for (const bool ignoresignal : {true, false}) {
    const Scratch scratch;
    scratch.put("mol.res", kMolecule);
    scratch.put("out.res", "old content\n");
    const RunResult run = runcommand(scratch, {"-q", "-o", "out.res", "mol.res"}, {},
                                     [ignoresignal] { limitfilesize(ignoresignal); });
    if (ignoresignal) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.errors, "fragsort: out.res: cannot write: File too large\n");
    } else {
      // A run ended by a signal has no exit status, and -1 stands for that here.
      EXPECT_EQ(run.status, -1) << "ended by the signal";
    }
    EXPECT_EQ(scratch.get("out.res"), "old content\n");
    EXPECT_EQ(filesin(scratch.dir()), (std::vector<std::string>{"mol.res", "out.res"}));
  }
}

}  // namespace
