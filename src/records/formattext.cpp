// Parsing of format texts: quoted text, nH, nX, Iw, Fw.d, A, Aw, slash, dollar, repeat
// counts on elements and parenthesised groups. Blanks count only inside text elements.
#include "records/formattext.hpp"

#include <array>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

namespace io {
namespace {

// Turns a format text into a flat list of elements by recursive descent and keeps each result for
// later calls. parselist handles separators, slashes, dollars and quoted text itself and passes
// the rest to appendrepeated, which calls parselist again for a group. The helpers share one
// position, pos_, which only moves forward. parsedformat builds a parser only when neither its
// address table nor its map knows the text.
class FormatParser {
 public:
  explicit FormatParser(std::string_view format) : format_(format) {}

  Elements parse() {
    skipblanks();
    expect('(');
    Elements elements = parselist();
    skipblanks();
    if (pos_ != format_.size()) fail("text after the closing parenthesis");
    return elements;
  }

 private:
  // Parses elements up to and including the ')' that closes the current list.
  Elements parselist() {
    Elements elements;
    for (;;) {
      skipblanks();
      if (pos_ >= format_.size()) fail("missing closing parenthesis");
      const char c = format_[pos_];
      if (c == ')') {
        ++pos_;
        return elements;
      }
      if (c == ',') {
        // A comma is skipped, not demanded, but it keeps numbers apart: i3,2x is I3 and two
        // blanks, while i3 2x reads as I32 and one blank.
        ++pos_;
      } else if (c == '/' || c == '$') {
        ++pos_;
        elements.emplace_back(c == '/' ? Element::Kind::kSlash : Element::Kind::kDollar);
      } else if (c == '\'') {
        elements.push_back(quoted());
      } else {
        appendrepeated(elements);
      }
    }
  }

  void appendrepeated(Elements& elements) {
    const bool counted = std::isdigit(static_cast<unsigned char>(format_[pos_])) != 0;
    const int32_t count = counted ? number() : 1;
    skipblanks();
    const char c = lower(peek());
    if (counted && c == 'h') {
      ++pos_;
      // substr would silently return fewer characters, so the length is checked first. The text is
      // taken raw, quotes and parentheses included.
      if (pos_ + static_cast<size_t>(count) > format_.size()) fail("short nH text");
      elements.emplace_back(Element::Kind::kText, 0, 0, std::string(format_.substr(pos_, count)));
      pos_ += static_cast<size_t>(count);
      return;
    }
    if (c == 'x') {
      ++pos_;
      // The count becomes the width of a single skip element: 3x yields one element of width 3,
      // not three.
      elements.emplace_back(Element::Kind::kSkip, count);
      return;
    }
    Elements repeated;
    if (c == '(') {
      ++pos_;
      repeated = parselist();
    } else {
      repeated.push_back(descriptor());
    }
    // A count of 0 adds nothing; 2(i3,1x) gives I3, skip 1, I3, skip 1.
    for (int32_t r = 0; r < count; ++r) elements.insert(elements.end(), repeated.begin(), repeated.end());
  }

  Element descriptor() {
    const char c = lower(peek());
    ++pos_;
    if (c == 'i') return Element(Element::Kind::kInteger, number());
    if (c == 'a') return Element(Element::Kind::kCharacters, hasdigit() ? number() : 0);
    if (c == 'f') {
      const int32_t width = number();
      skipblanks();
      expect('.');
      return Element(Element::Kind::kReal, width, number());
    }
    fail("unknown edit descriptor");
  }

  Element quoted() {
    ++pos_;
    std::string text;
    for (;;) {
      if (pos_ >= format_.size()) fail("unterminated quoted text");
      const char c = format_[pos_++];
      if (c != '\'') {
        text += c;
      } else if (pos_ < format_.size() && format_[pos_] == '\'') {
        // A doubled quote stands for one and the text goes on: 'it''s' gives it's.
        text += '\'';
        ++pos_;
      } else {
        return Element(Element::Kind::kText, 0, 0, text);
      }
    }
  }

  int32_t number() {
    skipblanks();
    if (!hasdigit()) fail("number expected");
    int32_t value = 0;
    while (hasdigit()) {
      value = value * 10 + (format_[pos_++] - '0');
      // Checked after each digit, so value is at most 100000 before the next multiplication and
      // cannot overflow.
      if (value > 100000) fail("number too large");
      skipblanks();
    }
    return value;
  }

  bool hasdigit() {
    skipblanks();
    return pos_ < format_.size() && std::isdigit(static_cast<unsigned char>(format_[pos_])) != 0;
  }
  char peek() const { return pos_ < format_.size() ? format_[pos_] : '\0'; }
  static char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
  void skipblanks() {
    while (pos_ < format_.size() && format_[pos_] == ' ') ++pos_;
  }
  void expect(char c) {
    if (peek() != c) fail(std::string("expected '") + c + "'");
    ++pos_;
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw std::logic_error("format " + std::string(format_) + ": " + what);
  }

  std::string_view format_;
  size_t pos_ = 0;
};

// is_transparent, together with equal_to<>, lets find take the string_view directly, without
// building a std::string for each lookup.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace

const Elements& parsedformat(std::string_view format) {
  static std::unordered_map<std::string, Elements, TextHash, std::equal_to<>> parsed;
  // Statements pass the same literal again and again: a small table by its address finds it
  // without hashing the text, and the text is compared too, so a reused address never yields
  // another format.
  struct Seen {
    const char* address = nullptr;  // the caller's text, only ever compared as an address
    std::string_view text;          // the stored copy
    const Elements* elements = nullptr;
  };
  static std::array<Seen, 64> byaddress;
  // Texts whose addresses lie a multiple of 512 bytes apart share a slot, and the later one
  // replaces the earlier; the map still finds both.
  Seen& seen = byaddress[(reinterpret_cast<uintptr_t>(format.data()) >> 3) % byaddress.size()];
  if (seen.address == format.data() && seen.text == format) return *seen.elements;
  auto found = parsed.find(format);
  if (found == parsed.end()) found = parsed.emplace(std::string(format), FormatParser(format).parse()).first;
  // Entries are never erased and unordered_map keeps its elements in place when it rehashes, so
  // the stored view, the pointer and the returned reference stay valid.
  seen = {format.data(), found->first, &found->second};
  return found->second;
}

}  // namespace io
