// The number scanner on arbitrary text: over the whole text, and over an 80-column card
// from every first position, which must read the same as the card's tail scanned from 1.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "input/alan.hpp"

namespace {

constexpr int32_t kCardLength = 80;

struct Scan {
  ScanValues values;
  int32_t count = 0;
};

Scan scan(std::string_view text, int32_t first, int32_t last) {
  Scan result;
  alan(result.values, result.count, first, last, text);
  return result;
}

// Counts run from 0 to 11, and the values that received no number hold 0.0.
void checkshape(const Scan& result) {
  if (result.count < 0 || result.count > 11) std::abort();
  for (size_t k = static_cast<size_t>(std::min(result.count, 10)); k < result.values.size(); ++k) {
    if (std::memcmp(&result.values[k], "\0\0\0\0", sizeof(float)) != 0) std::abort();
  }
}

bool samebits(const Scan& a, const Scan& b) {
  return a.count == b.count && std::memcmp(a.values.data(), b.values.data(), sizeof(ScanValues)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkshape(scan(text, 1, static_cast<int32_t>(std::min<size_t>(size, INT32_MAX))));

  std::string card(text.substr(0, kCardLength));
  card.resize(kCardLength, ' ');
  const int32_t first = size == 0 ? 1 : 1 + data[0] % kCardLength;
  const Scan fromfirst = scan(card, first, kCardLength);
  checkshape(fromfirst);
  const Scan tail = scan(std::string_view(card).substr(static_cast<size_t>(first - 1)), 1,
                         kCardLength - first + 1);
  if (!samebits(fromfirst, tail)) std::abort();
  return 0;
}
