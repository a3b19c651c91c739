// The fields of an instruction or atom line: the text before "!" and "=", split at blanks
// and TABs, and the tests keep mode makes on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text that carries meaning: before any "!" and, when `cutatequals`, before "=" (the rest
// of a continued line is ignored).
std::string_view meaningful(std::string_view line, bool cutatequals = true);

std::vector<std::string_view> splitfields(std::string_view text);
// The first fields.size() fields at most, without allocating; returns how many were found.
size_t leadingfields(std::string_view text, std::span<std::string_view> fields);

// A decimal that the card number scanner reads whole: optional minus, digits, one point.
bool isnumber(std::string_view field);

// The field's value as the card number scanner gives it.
float numbervalue(std::string_view field);

// A letter a to z as its capital, any other byte as it is: what toupper does in the C locale
// the program runs in, without a library call a character.
inline char uppercase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string uppercased(std::string_view text);
