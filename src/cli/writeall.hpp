// Writing bytes to an open file descriptor to the last byte.
#pragma once

#include <string_view>

// Writes every byte, going on after an interrupted call; 0 when all are written, else the
// errno of the failure.
int writeall(int fd, std::string_view bytes);
