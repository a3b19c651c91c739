// The temporary file beside the target, its clean-up on a signal, and the final rename.
#include "cli/wholefile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "cli/writeall.hpp"
#include "model/inputerror.hpp"

namespace fs = std::filesystem;

namespace {

// The temporary file in the making, for the signal handler; empty when there is none.
std::array<char, 4096> pending{};

// Raising the signal again under its default action lets the process end by that signal, so its
// parent sees the true cause. The signal is blocked while its handler runs and takes effect on
// return.
extern "C" void removepending(int signal) {
  if (pending[0] != '\0') unlink(pending.data());
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

constexpr std::array<int, 5> kCleanedSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

// Handlers only while a temporary file exists; a signal the caller ignores stays ignored.
class PendingFile {
 public:
  explicit PendingFile(const std::string& path) {
    // The path is stored before the handlers are set, so that they find it complete. string::copy
    // adds no terminator; the zeroed buffer and the size less one provide it.
    std::memset(pending.data(), 0, pending.size());
    path.copy(pending.data(), pending.size() - 1);
    for (size_t i = 0; i < kCleanedSignals.size(); ++i) {
      struct sigaction handler {};
      handler.sa_handler = removepending;
      sigemptyset(&handler.sa_mask);
      sigaction(kCleanedSignals[i], nullptr, &previous_[i]);
      if (previous_[i].sa_handler != SIG_IGN) sigaction(kCleanedSignals[i], &handler, nullptr);
    }
  }
  ~PendingFile() {
    for (size_t i = 0; i < kCleanedSignals.size(); ++i) sigaction(kCleanedSignals[i], &previous_[i], nullptr);
    // Unless keep was called, which writewhole does only after the rename, leaving the scope
    // removes the temporary file, also when an exception is thrown.
    if (!kept_) unlink(pending.data());
    pending[0] = '\0';
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  void keep() { kept_ = true; }

 private:
  std::array<struct sigaction, kCleanedSignals.size()> previous_{};
  bool kept_ = false;
};

std::string cannotwrite(int error, const fs::path& folder) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return "cannot write: folder '" + folder.string() + "' does not exist";
    case EACCES:
    case EPERM:
    case EROFS: return "cannot write: permission denied";
    default: return std::string("cannot write: ") + std::strerror(error);
  }
}

// The file that is really replaced: a link's destination.
fs::path realtarget(const std::string& target) {
  std::error_code ignored;
  const fs::path path(target);
  if (fs::is_symlink(path, ignored) && fs::exists(path, ignored)) return fs::canonical(path, ignored);
  return path;
}

// An existing target lends its permission bits. A new one depends on the umask, which umask() can
// only tell by setting it, hence the second call to put it back; a umask of 022 gives 0666 & ~022
// = 0644.
mode_t modefor(const fs::path& target) {
  struct stat status {};
  if (stat(target.c_str(), &status) == 0) return status.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A target that exists may well be writable itself: then the folder is what refuses, as the
// file is only ever replaced through a temporary file beside it.
std::string notemporary(int error, const fs::path& target, const fs::path& folder) {
  std::error_code ignored;
  if (!fs::exists(target, ignored) || (error != EACCES && error != EPERM && error != EROFS)) {
    return cannotwrite(error, folder);
  }
  const std::string why = error == EROFS ? "read-only file system" : "permission denied";
  return "cannot write: no temporary file can be made beside it in folder '" + folder.string() + "' (" + why + ")";
}

void writeallto(int fd, std::string_view bytes, const fs::path& folder) {
  if (const int failure = writeall(fd, bytes); failure != 0) throw InputError(0, cannotwrite(failure, folder));
}

// Asked before a temporary file is made, because a rename needs write permission on the folder,
// not on the file, and would replace a read-only target. A target that does not exist passes.
void refuseunwritable(const fs::path& target) {
  struct stat status {};
  if (stat(target.c_str(), &status) != 0) return;
  if (S_ISDIR(status.st_mode)) throw InputError(0, "is a directory, not a file");
  if (access(target.c_str(), W_OK) != 0) throw InputError(0, cannotwrite(errno, {}));
}

}  // namespace

void writewhole(const std::string& target, std::string_view bytes) {
  writewhole(target, [bytes](const ByteSink& sink) { sink(bytes); });
}

void writewhole(const std::string& target, const std::function<void(const ByteSink&)>& produce) {
  const fs::path path = realtarget(target);
  refuseunwritable(path);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // For out.res the pattern is .out.res.fragsort-XXXXXX; mkstemp writes the final letters into
  // temporary itself, so later uses see the real name. Staying in the target's folder lets rename
  // put the file in place without a copy.
  std::string hidden = ".";
  hidden.append(path.filename().string()).append(".fragsort-XXXXXX");
  std::string temporary = (folder / hidden).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) throw InputError(0, notemporary(errno, path, folder));
  PendingFile pendingfile(temporary);
  try {
    produce([&](std::string_view bytes) { writeallto(fd, bytes, folder); });
    // mkstemp opens the file to its owner alone, so the mode is set before the rename puts it in
    // the target's place.
    if (fchmod(fd, modefor(path)) != 0) throw InputError(0, cannotwrite(errno, folder));
  } catch (...) {
    // The descriptor has no owning object and is closed by hand; the file itself goes when
    // pendingfile is destroyed.
    close(fd);
    throw;
  }
  // close may report a write error that came late, so it is checked before the target is replaced.
  if (close(fd) != 0) throw InputError(0, cannotwrite(errno, folder));
  if (rename(temporary.c_str(), path.c_str()) != 0) throw InputError(0, cannotwrite(errno, folder));
  pendingfile.keep();
}
