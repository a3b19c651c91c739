// The colours of the elements, after the common CPK convention as Jmol draws it.
#pragma once

#include <cstdint>
#include <string_view>

// gemmi's number for the element that `symbol` names: 1 hydrogen to 118, 119 deuterium, 0 none.
int32_t elementnumber(std::string_view symbol);

// The symbol as it is written ("Cl"); "?" for 0 and numbers that name no element.
std::string_view elementsymbol(int32_t number);

// "#909090" for carbon (6); a colour of its own for 0 and numbers that name no element.
std::string_view elementcolour(int32_t number);
