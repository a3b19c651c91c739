// The formatter's read side on arbitrary records: the reads the reader and the dialogue make,
// in turn, checked against the records cut out of the bytes directly (a line ends at LF, a
// CR right before it belongs to the line end, short fields are filled with blanks).
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/memorystreams.hpp"
#include "records/statements.hpp"
#include "records/stop.hpp"
#include "records/units.hpp"

namespace {

std::vector<std::string_view> records(std::string_view bytes) {
  std::vector<std::string_view> found;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      found.push_back(bytes);
      break;
    }
    std::string_view line = bytes.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    found.push_back(line);
    bytes.remove_prefix(end + 1);
  }
  return found;
}

// Columns from..from+width-1 (counted from 0) of the record, blank-filled.
std::string columns(std::string_view record, size_t from, size_t width) {
  std::string field(from < record.size() ? record.substr(from, width) : std::string_view{});
  field.resize(width, ' ');
  return field;
}

template <size_t N>
bool holds(const std::array<char, N>& variable, const std::string& expected) {
  return std::string_view(variable.data(), N) == expected;
}

enum class Outcome { kEnd, kAsExpected, kOther };

Outcome outcome(bool read, bool asexpected) {
  if (!read) return Outcome::kEnd;
  return asexpected ? Outcome::kAsExpected : Outcome::kOther;
}

// Reads the next record with the n-th of the four statements, in turn.
Outcome readnext(size_t n, std::string_view record) {
  std::array<char, 4> key{};
  std::array<char, 80> card{};
  std::array<char, 12> name{};
  switch (n % 4) {
    case 0: {
      const bool read = io::readuntilend(1, "(a4,a)", key, card);
      return outcome(read, holds(key, columns(record, 0, 4)) && holds(card, columns(record, 4, 80)));
    }
    case 1: {
      const bool read = io::readuntilend(1, "(4x,a)", card);
      return outcome(read, holds(card, columns(record, 4, 80)));
    }
    case 2: {
      const bool read = io::readuntilend(1, "(a)", card);
      return outcome(read, holds(card, columns(record, 0, 80)));
    }
    default: {
      const bool read = io::readuntilend(1, "(a)", name);
      return outcome(read, holds(name, columns(record, 0, 12)));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> expected = records(bytes);
  ReadStream input(bytes);
  io::attach(1, input.stream(), "fuzz.res");
  size_t n = 0;
  for (; n < expected.size(); ++n) {
    if (readnext(n, expected[n]) != Outcome::kAsExpected) std::abort();
  }
  if (readnext(n, {}) != Outcome::kEnd) std::abort();
  // A read without an end branch stops the run there.
  std::array<char, 80> card{};
  try {
    io::read(1, "(4x,a)", card);
    std::abort();
  } catch (const RunStop& stop) {
    if (stop.condition != "End of file" || stop.unit != 1) std::abort();
  }
  io::detachall();
  return 0;
}
