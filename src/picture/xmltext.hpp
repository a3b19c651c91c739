// Text made safe for XML: markup characters escaped, bytes no XML document may hold replaced.
#pragma once

#include <string>
#include <string_view>

// Appends `text` as character data or an attribute value: & < > " ' as entities; control
// characters and bytes that are not well-formed UTF-8 each become '?'.
void appendxmltext(std::string& out, std::string_view text);

std::string xmltext(std::string_view text);
