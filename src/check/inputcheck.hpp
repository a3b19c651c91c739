// Everything the command line checks in an input before it sorts it, in either format.
#pragma once

#include <string>
#include <string_view>

#include "keep/keepfile.hpp"

// The file as keep mode reads it, once it has passed every check; InputError, naming the line
// where there is one, for the first fault: an empty or binary file, CR line ends, no CELL line
// or a CELL that gives no cell, an atom line with a number that cannot be read, an SFAC number
// that names no element. `text` must outlive the file.
KeepFile checkedinput(std::string_view text);
KeepFile checkedinput(std::string&& text) = delete;
