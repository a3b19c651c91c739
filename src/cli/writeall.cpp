// A write may take fewer bytes than asked, or be interrupted by a signal: both go on.
#include "cli/writeall.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

int writeall(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return 0;
}
