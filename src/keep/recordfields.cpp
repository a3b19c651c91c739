// Gathering a record's fields across its continuation lines.
#include "keep/recordfields.hpp"

#include "keep/fields.hpp"

// Splits a record into views of the file's own text, joining continuation lines into one list; the
// constructor below avoids that vector for short one-line records. `line` must be the record's
// first.
std::vector<std::string_view> recordfields(const KeepFile& file, int32_t line) {
  const int32_t last = file.lines[static_cast<size_t>(line)].recordend;
  if (last == line) return splitfields(meaningful(file.linetext(line)));
  std::vector<std::string_view> fields;
  for (int32_t l = line; l <= file.lines[static_cast<size_t>(line)].recordend; ++l) {
    const auto more = splitfields(meaningful(file.linetext(l)));
    fields.insert(fields.end(), more.begin(), more.end());
  }
  return fields;
}

RecordFields::RecordFields(const KeepFile& file, int32_t line) {
  if (file.lines[static_cast<size_t>(line)].recordend == line) {
    count_ = leadingfields(meaningful(file.linetext(line)), usual_);
    // A full array may have cut the record short, so 16 fields or more are split again.
    if (count_ < usual_.size()) return;
  }
  many_ = recordfields(file, line);
}
