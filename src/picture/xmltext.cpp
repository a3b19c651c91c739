// Atom names and file names come from the user's bytes, which need not be UTF-8 at all.
#include "picture/xmltext.hpp"

#include <cstdint>

namespace {

constexpr char kReplacement = '?';

// The length of the well-formed UTF-8 sequence that starts at `at`, 0 when there is none
// (overlong forms, surrogates and values beyond U+10FFFF included).
size_t utf8length(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  size_t length = 0;
  uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

// U+FFFE and U+FFFF (EF BF BE, EF BF BF) are not XML characters either.
bool isnoncharacter(std::string_view sequence) {
  return sequence.size() == 3 && sequence[0] == '\xEF' && sequence[1] == '\xBF' &&
         (sequence[2] == '\xBE' || sequence[2] == '\xBF');
}

void appendascii(std::string& out, char c) {
  switch (c) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    case '"':
      out += "&quot;";
      return;
    case '\'':
      out += "&apos;";
      return;
    default:
      break;
  }
  const auto code = static_cast<uint8_t>(c);
  out += code < 0x20 || code == 0x7F ? kReplacement : c;
}

}  // namespace

void appendxmltext(std::string& out, std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    if (static_cast<uint8_t>(text[at]) < 0x80) {
      appendascii(out, text[at++]);
      continue;
    }
    const size_t length = utf8length(text, at);
    if (length == 0 || isnoncharacter(text.substr(at, length))) {
      out += kReplacement;
      ++at;
      continue;
    }
    out.append(text.substr(at, length));
    at += length;
  }
}

std::string xmltext(std::string_view text) {
  std::string out;
  appendxmltext(out, text);
  return out;
}
