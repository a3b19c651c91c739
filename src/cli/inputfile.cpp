// Reading an input whole before anything is written, so that the output may replace it.
#include "cli/inputfile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "model/inputerror.hpp"

namespace {

// The bytes asked of each read, 65536.
constexpr size_t kBlock = 1 << 16;

std::string cannotread(int error) {
  switch (error) {
    case ENOENT: return "cannot read: no such file";
    case EACCES:
    case EPERM: return "cannot read: permission denied";
    case EISDIR: return "is a directory, not a file";
    default: return std::string("cannot read: ") + std::strerror(error);
  }
}

std::string readall(int fd) {
  std::string bytes;
  // A file's size as it stands, so that its bytes are read in place rather than copied to grow.
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    // The spare block lets the read that finds the end fit too: for 100000 bytes, 165536 are
    // reserved and the string is resized to 65536, 131072 and at last 165536, with no
    // reallocation.
    bytes.reserve(static_cast<size_t>(status.st_size) + kBlock);
  }
  for (;;) {
    const size_t have = bytes.size();
    bytes.resize(have + kBlock);
    const ssize_t got = read(fd, bytes.data() + have, kBlock);
    if (got < 0 && errno == EINTR) {
      // Interrupted before any byte came: the unread tail goes, so that the next round appends at
      // the right place.
      bytes.resize(have);
      continue;
    }
    if (got < 0) throw InputError(0, cannotread(errno));
    bytes.resize(have + static_cast<size_t>(got));
    if (got == 0) return bytes;
  }
}

bool isdirectory(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::string shownname(const std::string& name, bool output) {
  if (name != kStandardInput) return name;
  return output ? "standard output" : "standard input";
}

std::string readinput(const std::string& name) {
  if (name == kStandardInput) return readall(STDIN_FILENO);
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw InputError(0, cannotread(errno));
  // Opening a directory for reading succeeds, so it has to be told apart here.
  if (isdirectory(fd)) {
    close(fd);
    throw InputError(0, cannotread(EISDIR));
  }
  try {
    std::string bytes = readall(fd);
    close(fd);
    return bytes;
  } catch (...) {
    // The descriptor is closed on failure too, whether the read failed or memory ran out.
    close(fd);
    throw;
  }
}

// Links are followed, so a link to the input counts as the input. False when either name cannot be
// looked up, as for an output that does not exist yet.
bool samefile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
