// Line ends the reader does not know: a CR alone, as old Mac files end their lines.
#pragma once

#include <string_view>

// Throws InputError naming the first line that ends in a CR not followed by LF, also at the
// very end of the text (a CR LF file cut after its CR).
void checklineends(std::string_view text);
