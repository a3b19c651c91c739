// Outputs that are no regular file: a terminal, a pipe, /dev/stdout or /dev/fd/N.
#pragma once

#include <string>
#include <string_view>

// True when `target` exists and is neither a regular file nor a directory (links followed).
bool isstream(const std::string& target);

// Writes `bytes` straight into the stream: nothing can be put beside it and renamed over it.
// InputError when it cannot be opened or written.
void writestraight(const std::string& target, std::string_view bytes);
