// Writing an output file whole or not at all.
#pragma once

#include <string>
#include <string_view>

// Writes `bytes` to a temporary file beside `target` and renames it over the target only when
// complete, so a failure or an interrupt leaves an existing target as it was. An existing
// target keeps its permissions; a symbolic link keeps pointing at the file it names.
// InputError when the target cannot be written.
void writewhole(const std::string& target, std::string_view bytes);
