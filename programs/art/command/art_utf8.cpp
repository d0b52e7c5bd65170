#include "art/command/art_utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "art/art_charset.h"
#include "base/utf.h"

namespace glyph::art {
namespace {

// One art character in UTF-8: every one is in the Basic Multilingual
// Plane, so three bytes at most.
struct Utf8Character {
  char bytes[3] = {};
  std::uint8_t size = 0;
};

// The UTF-8 form of every code's art character, made once.
const std::array<Utf8Character, 256>& Utf8ByCode() {
  static const std::array<Utf8Character, 256> table = [] {
    std::array<Utf8Character, 256> t;
    for (int code = 0; code < 256; ++code) {
      const char16_t c = ArtCharacter(static_cast<std::uint8_t>(code));
      const std::string utf8 = Utf16ToUtf8(std::u16string_view(&c, 1));
      t[code].size = static_cast<std::uint8_t>(std::min<std::size_t>(utf8.size(), 3));
      std::memcpy(t[code].bytes, utf8.data(), t[code].size);
    }
    return t;
  }();
  return table;
}

}  // namespace

std::string ArtToUtf8(std::string_view art, bool crlf) {
  if (art.empty()) return {};
  const std::array<Utf8Character, 256>& utf8 = Utf8ByCode();
  const std::string_view lineEnd = crlf ? "\r\n" : "\n";
  // Written in place: a code takes three bytes at most, and a row's end no
  // more than the CR LF it replaces, so this is the most the text needs.
  std::string text(art.size() * 3 + lineEnd.size(), '\0');
  char* out = text.data();
  for (std::size_t i = 0; i < art.size(); ++i) {
    if (art[i] == '\r' && i + 1 < art.size() && art[i + 1] == '\n') {
      std::memcpy(out, lineEnd.data(), lineEnd.size());
      out += lineEnd.size();
      ++i;
      continue;
    }
    const Utf8Character& c = utf8[static_cast<unsigned char>(art[i])];
    std::memcpy(out, c.bytes, sizeof c.bytes);  // all three: the room is there
    out += c.size;
  }
  std::memcpy(out, lineEnd.data(), lineEnd.size());
  out += lineEnd.size();
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

}  // namespace glyph::art
