// The colours of the elements, after the common CPK convention as Jmol draws it.
#pragma once

#include <string_view>

// "#909090" for carbon; a colour of its own for a symbol that names no element.
std::string_view elementcolour(std::string_view symbol);
