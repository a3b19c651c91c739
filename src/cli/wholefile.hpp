// Writing an output file whole or not at all.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Writes `bytes` to a temporary file beside `target` and renames it over the target only when
// complete, so a failure or an interrupt leaves an existing target as it was. An existing
// target keeps its permissions; a symbolic link keeps pointing at the file it names.
// InputError when the target cannot be written.
void writewhole(const std::string& target, std::string_view bytes);

// Takes bytes piece by piece.
using ByteSink = std::function<void(std::string_view)>;

// The same for the bytes that `produce` hands to its sink piece by piece, so that a large
// output need not be held whole; an exception from `produce` leaves the target as it was.
void writewhole(const std::string& target, const std::function<void(const ByteSink&)>& produce);
