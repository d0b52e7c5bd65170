/*
 * Turns a file name into printable text by decoding it to UTF-16 with escapes for malformed bytes,
 * then writing each character back as UTF-8 or as a visible escape.
 */
#include "base/printable_name.h"

#include <cstdio>

#include "base/utf.h"

namespace glyph {
namespace {

bool ActsOnATerminal(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x200E ||
         c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendEscape(const char* format, unsigned value, std::string& out) {
  char text[8];
  std::snprintf(text, sizeof text, format, value);
  out += text;
}

}  // namespace

std::string PrintableName(std::string_view name) {
  // The escapes FileNameToUtf16 makes of bytes that are not UTF-8 tell
  // them apart from characters.
  const std::u16string text = FileNameToUtf16(name);
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf16Character c = Utf16CharacterAt(text, i);
    i += c.length;
    if (IsEscapedByte(c.codePoint)) {
      AppendEscape("\\x%02x", static_cast<unsigned>(c.codePoint - kEscapedByteBase), out);
    } else if (c.codePoint == u'\\') {
      // Doubling keeps names apart: an ESC byte prints as \x1b, while a name holding those four
      // characters prints as \\x1b.
      out += "\\\\";
    } else if (ActsOnATerminal(c.codePoint)) {
      AppendEscape(c.codePoint <= 0xFF ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(c.codePoint),
                   out);
    } else {
      AppendUtf8(c.codePoint, out);
    }
  }
  return out;
}

}  // namespace glyph
