// A pipe or a terminal has no folder to hold a temporary file, and renaming a file over a
// named pipe would replace the pipe: such outputs are opened and written as they are.
#include "cli/streamoutput.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/writeall.hpp"
#include "model/inputerror.hpp"

namespace {

std::string cannotwrite(int error) { return std::string("cannot write: ") + std::strerror(error); }

}  // namespace

bool isstream(const std::string& target) {
  struct stat status {};
  return stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

void writestraight(const std::string& target, std::string_view bytes) {
  const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) throw InputError(0, cannotwrite(errno));
  const int failure = writeall(fd, bytes);
  if (close(fd) != 0 && failure == 0) throw InputError(0, cannotwrite(errno));
  if (failure != 0) throw InputError(0, cannotwrite(failure));
}
