// An atom whose name reads as another element than its SFAC type: `C5` of type N is most
// likely a wrong SFAC number, and its bonds are judged by the wrong radius.
#pragma once

#include <vector>

#include "keep/keepfile.hpp"
#include "model/warning.hpp"

// One warning per such atom. A name that starts with its type's symbol passes (`CA` of type C,
// `CL1` of type Cl, `HO1` of type H); otherwise the name reads as the longest element symbol
// it starts with, compared without regard to case; a name that starts with none passes too.
// H and D stand for one element.
std::vector<Warning> nameelementwarnings(const KeepFile& file);
