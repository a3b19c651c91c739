// The context of a line (the PART, RESI and AFIX lines in force there) and the lines that
// re-create it in the sorted file.
#pragma once

#include <cstdint>
#include <string>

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
  void restoreone(int32_t setter, const char* none, std::string& written, KeptText& out);
  void restoreafix(int32_t setter, KeptText& out);
  std::string meaning(int32_t setter, const char* none) const;

  const KeepFile& file_;
  std::string part_, resi_, afix_;
  bool afixopen_ = false;
};
