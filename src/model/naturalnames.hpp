// Atom names compared as a crystallographer reads them: the number in a name as a number, so
// that IN9 comes before IN10 and C2 before C12.
#pragma once

#include <cstdint>
#include <string_view>

// Whether a comes before b: runs of digits compare by their value, everything else by its
// bytes; names equal so (C1 and C01) compare by their bytes.
bool naturalless(std::string_view a, std::string_view b);

// A number that sorts as naturalless does wherever two names' numbers differ: the letters
// before the first digit, the number after them and the byte after that. Names it cannot tell
// apart (longer letter parts, very long numbers) get the same number.
uint64_t naturalkey(std::string_view name);
