// Line ends the reader does not know: a CR alone, as old Mac files end their lines.
#pragma once

#include <string_view>

// Throws InputError naming the first line that ends in a CR not followed by LF; a CR as the
// text's last byte ends its last line (a CR LF file cut after its CR).
void checklineends(std::string_view text);
