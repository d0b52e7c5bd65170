#include "art/command/art_utf8.h"

#include <array>

#include "art/art_charset.h"
#include "base/utf.h"

namespace glyph::art {
namespace {

// The UTF-8 form of every code's art character, made once.
const std::array<std::string, 256>& Utf8ByCode() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int code = 0; code < 256; ++code) {
      const char16_t c = ArtCharacter(static_cast<std::uint8_t>(code));
      t[code] = Utf16ToUtf8(std::u16string_view(&c, 1));
    }
    return t;
  }();
  return table;
}

}  // namespace

std::string ArtToUtf8(std::string_view art, bool crlf) {
  if (art.empty()) return {};
  const std::array<std::string, 256>& utf8 = Utf8ByCode();
  const std::string_view lineEnd = crlf ? "\r\n" : "\n";
  std::string text;
  text.reserve(art.size() * 3 + lineEnd.size());
  for (std::size_t i = 0; i < art.size(); ++i) {
    if (art[i] == '\r' && i + 1 < art.size() && art[i + 1] == '\n') {
      text += lineEnd;
      ++i;
      continue;
    }
    text += utf8[static_cast<unsigned char>(art[i])];
  }
  text += lineEnd;
  return text;
}

}  // namespace glyph::art
