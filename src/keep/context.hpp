// The context of a line (the PART, RESI and AFIX lines in force there) and the lines that
// re-create it in the sorted file.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "keep/keepfile.hpp"
#include "keep/linewriter.hpp"

struct ContextSetters {
  int32_t part = kNoSetter, resi = kNoSetter, afix = kNoSetter;
};

// In force where `line` stands, set by the lines before it.
ContextSetters contextat(const KeepFile& file, int32_t line);
// In force right after `line`.
ContextSetters contextafter(const KeepFile& file, int32_t line);

// The context that the text written so far has put in force, kept as the meaning of each
// line (its fields, upper-cased), so that two lines that say the same count as one.
class WrittenContext {
 public:
  WrittenContext(const KeepFile& file, const ContextSetters& inforce);

  // Appends the lines that change the written context to `wanted`: RESI, PART and, when
  // `afixtoo`, AFIX.
  void restore(const ContextSetters& wanted, KeptText& out, bool afixtoo = true);
  // Appends an AFIX 0 when an AFIX group is open that is not `inforce`: a copy of `inforce`
  // when that is an AFIX 0 line.
  void closeafix(int32_t inforce, KeptText& out);
  // A RESI line has been copied as it stands: its residue is in force.
  void residuewritten(int32_t resi);
  // The text has gone on with input lines up to a point where `inforce` holds.
  void follow(const ContextSetters& inforce);

 private:
  void restoreone(int32_t setter, const char* none, int32_t& written, KeptText& out);
  void restoreafix(int32_t setter, KeptText& out);
  // The meaning of the setter line (of `none` when there is none), as a number.
  int32_t meaning(int32_t setter, const char* none);
  int32_t intern(const std::string& text);

  const KeepFile& file_;
  int32_t part_ = -1, resi_ = -1, afix_ = -1;
  bool afixopen_ = false;
  std::unordered_map<std::string, int32_t> ids_;            // each meaning met, numbered
  std::vector<int32_t> meaningof_;                          // by line: its meaning, -1 not yet known
  std::vector<std::pair<const char*, int32_t>> nones_;      // the meanings of no line
};
