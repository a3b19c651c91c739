// Writing the sorted file: the head, the units in their new order behind the context they
// need, the part kept at the end and the tail.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "keep/keepfile.hpp"
#include "keep/rangerewrite.hpp"
#include "keep/units.hpp"

// `order` holds every unit once: the unit written k-th is order[k]. The records named in
// `rewrites` are written as given there; `names` (by atom, when given) replaces each atom's name.
std::string writekeep(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> order,
                      const Rewrites& rewrites = {}, std::span<const std::string> names = {});
