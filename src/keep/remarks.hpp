// Remarks among the atoms (REM and comment lines) written with what they introduce or close:
// a remark in front of a new residue or part stands in front of its first atom written, and a
// remark that says "end" stands behind the last atom written of what it closes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "keep/keepfile.hpp"
#include "keep/units.hpp"

struct RemarkPlaces {
  std::vector<std::vector<int32_t>> before;  // by unit: remark lines written in front of its lines
  std::vector<std::vector<int32_t>> after;   // by unit: remark lines written behind them
  std::vector<uint8_t> elsewhere;            // by line: written in one of the lists above
  // By line: a remark in front of a PART, RESI or AFIX 0 line of its unit's lead, which opens
  // what it introduces: it is written in front of the context the unit restores.
  std::vector<uint8_t> opening;
};

// A REM or comment line.
bool isremark(const KeepFile& file, int32_t line);
// The first line from `first` to `last` that is neither a remark nor a context line; last + 1
// when there is none.
int32_t firstreal(const KeepFile& file, int32_t first, int32_t last);

// The last remark from `first` up to (not including) `real` that says "end"; -1 when none.
int32_t lastclosing(const KeepFile& file, int32_t first, int32_t real);

// `order`: the units in the order written.
RemarkPlaces placeremarks(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> order);

// A remark that moved: it now stands by other lines than in the input.
struct MovedRemark {
  int32_t line = 0;  // from 0
  int32_t unit = 0;  // the unit it went with
};

// The REM lines and comments with text whose neighbouring unit in the output is not the one
// in the input, by line.
std::vector<MovedRemark> movedremarks(const KeepFile& file, const UnitSplit& split, std::span<const int32_t> order,
                                      const RemarkPlaces& places);
