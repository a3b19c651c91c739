// Reading an instruction file as the refinement program does, for keep mode.
#pragma once

#include <string_view>

#include "keep/keepfile.hpp"

// Throws InputError when the file has no atom.
KeepFile readkeep(std::string_view text);
