// The floor under keep mode: a run in this process that only reads a file with the keep
// reader and writes it again with the keep writer, its atoms in their own order.
#pragma once

#include <filesystem>

// Reads `input` whole, reads it as keep mode does, writes it unsorted to `output`.
void keepreadwrite(const std::filesystem::path& input, const std::filesystem::path& output);
