// Reading a whole input: a file, or standard input for "-".
#pragma once

#include <string>

inline constexpr const char* kStandardInput = "-";

// The name reports use for an input or output: "standard input/output" for "-".
std::string shownname(const std::string& name, bool output);

// The input's bytes; InputError when it cannot be read.
std::string readinput(const std::string& name);

// True when `a` and `b` are the same existing file (device and inode, not the name).
bool samefile(const std::string& a, const std::string& b);
