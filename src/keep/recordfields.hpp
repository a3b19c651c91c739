// The fields of a whole record: its first line and its continuation lines.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "keep/keepfile.hpp"

std::vector<std::string_view> recordfields(const KeepFile& file, int32_t line);
