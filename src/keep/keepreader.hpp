// Reading an instruction file as the refinement program does, for keep mode.
#pragma once

#include <string>
#include <string_view>

#include "keep/keepfile.hpp"

// A file without atoms has an empty atom list where its tail starts (at HKLF or END). The file refers to `text`, which
// must outlive it.
KeepFile readkeep(std::string_view text);
// A temporary would leave the file pointing at freed bytes.
KeepFile readkeep(std::string&& text) = delete;
