// The sorted structure of a keep-mode run as the plain record that pictures and reports read.
#pragma once

#include <cstdint>
#include <span>

#include "keep/keepfile.hpp"
#include "keep/units.hpp"
#include "model/structure.hpp"
#include "sort/bondrule.hpp"
#include "sort/sortfrag.hpp"

// Called right after the sort, while the table still holds its sorted order. `sorted`: the
// atoms sorted (indices into file.atoms) by input position - 1; `rule`: their bond test;
// `unitorder`: the units in the order they are written.
SortedStructure describesorted(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> sorted,
                               const BondRule& rule, const SortSummary& summary, std::span<const int32_t> unitorder);
