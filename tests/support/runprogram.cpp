// Process running for end-to-end tests: stdin from a file, stdout and stderr to files kept
// outside the scratch folder, so that the folder holds only what the program made.
#include "support/runprogram.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
fs::path makedir() {
  // mkdtemp writes the folder's final name over the six X's, so the pattern must be a writable
  // string and is itself the result.
  std::string pattern = (fs::temp_directory_path() / "fragsort-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Runs in the forked child, so a failure ends in _exit: an exception or a normal exit would run
// the test program's own code a second time there.
void redirect(const fs::path& path, int target, int flags) {
  const int fd = open(path.c_str(), flags, 0644);
  if (fd < 0 || dup2(fd, target) < 0) _exit(127);
  close(fd);
}
}  // namespace

Scratch::Scratch() : dir_(makedir()) {}
Scratch::~Scratch() {
  std::error_code ignored;
  // A test may have taken away the folder's write permission, without which its entries could not
  // be removed. The error codes keep the destructor from throwing.
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(dir_, ignored);
}

void Scratch::put(const std::string& name, std::string_view bytes) const { writefile(dir_ / name, bytes); }
std::string Scratch::get(const std::string& name) const { return readfile(dir_ / name); }
bool Scratch::has(const std::string& name) const { return fs::exists(dir_ / name); }

std::vector<std::string> filesin(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  // A directory is listed in no particular order, so the names are sorted for comparison.
  std::sort(names.begin(), names.end());
  return names;
}

std::string readfile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writefile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

namespace {

// Runs `argv` (program first) with the scratch folder as working folder.
RunResult runwith(const Scratch& scratch, const std::vector<std::string>& argv, std::string_view input,
                  const std::function<void()>& inchild) {
  const Scratch streams;
  const fs::path in = streams.dir() / "stdin";
  const fs::path out = streams.dir() / "stdout";
  const fs::path err = streams.dir() / "stderr";
  writefile(in, input);
  // execv wants a null-terminated array of pointers. They point into `argv`, which outlives the
  // call, and are gathered before the fork.
  std::vector<char*> pointers;
  for (const std::string& word : argv) pointers.push_back(const_cast<char*>(word.c_str()));
  pointers.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    redirect(in, STDIN_FILENO, O_RDONLY);
    redirect(out, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    redirect(err, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    if (chdir(scratch.dir().c_str()) != 0) _exit(127);
    // `inchild` runs with the streams redirected and the scratch folder current, just before the
    // program replaces the child, so limits or signal settings made there affect the program and
    // not the tests.
    if (inchild) inchild();
    execv(pointers[0], pointers.data());
    // Reached only when execv fails; the caller then sees exit code 127.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The output is read after the child has ended and before `streams` is destroyed with its files.
  // A program ended by a signal gives -1.
  return {readfile(out), readfile(err), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace

RunResult runprogram(const Scratch& scratch, std::string_view answers, const std::string& program) {
  return runwith(scratch, {program}, answers, {});
}

RunResult runcommand(const Scratch& scratch, const std::vector<std::string>& arguments, std::string_view input,
                     const std::function<void()>& inchild) {
  std::vector<std::string> argv{FRAGSORT_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return runwith(scratch, argv, input, inchild);
}
