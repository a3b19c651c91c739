// Format texts parsed into flat lists of edit elements, each text parsed once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace io {

struct Element {
  enum class Kind { kText, kSkip, kInteger, kReal, kCharacters, kSlash, kDollar };
  explicit Element(Kind what, int32_t w = 0, int32_t d = 0, std::string chars = {})
      : kind(what), width(w), decimals(d), text(std::move(chars)) {}

  Kind kind;
  int32_t width;     // nX: n; Iw, Fw.d, Aw: w; A without width: 0
  int32_t decimals;  // Fw.d: d
  std::string text;  // quoted and nH text

  bool isdata() const {
    return kind == Kind::kInteger || kind == Kind::kReal || kind == Kind::kCharacters;
  }
};

using Elements = std::vector<Element>;

// Repeat counts are expanded, so "10a6" is ten A6 elements and "12(1h )" twelve texts.
const Elements& parsedformat(std::string_view format);

}  // namespace io
