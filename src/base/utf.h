#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace glyph {

// UTF-8 <-> UTF-16, for paths and literals. Malformed input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c < 0xDC00; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c < 0xE000; }
constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c < 0xE000; }

// The code point a high and a low surrogate stand for together.
constexpr char32_t JoinSurrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// One character of UTF-16 text: its code point and the code units it takes.
struct Utf16Character {
  char32_t codePoint;
  std::size_t length;  // 2 for a surrogate pair, else 1
};

// The character that starts at text[at] (at < text.size()). A surrogate
// pair is one character; an unpaired surrogate is given as it is, one unit
// long, for the caller to replace or keep.
constexpr Utf16Character Utf16CharacterAt(std::u16string_view text, std::size_t at) {
  const char32_t first = text[at];
  if (IsHighSurrogate(first) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
    return {JoinSurrogates(first, text[at + 1]), 2};
  }
  return {first, 1};
}

// File names as POSIX systems store them (bytes, UTF-8 by convention) and
// the UTF-16 program paths the platform interfaces carry, reversibly: valid
// UTF-8 becomes its characters, and each byte that is not part of valid
// UTF-8 (0x80 to 0xFF) becomes the lone surrogate kEscapedByteBase + byte,
// U+DC80 to U+DCFF, which valid UTF-8 never yields. Utf16ToFileName turns
// those back into their bytes, so Utf16ToFileName(FileNameToUtf16(b)) == b
// for any bytes b. Other unpaired surrogates (from UTF-16 text that is not
// a file name) get their three-byte form.
inline constexpr char32_t kEscapedByteBase = 0xDC00;
constexpr bool IsEscapedByte(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }
std::u16string FileNameToUtf16(std::string_view bytes);
std::string Utf16ToFileName(std::u16string_view utf16);

// Appends the UTF-8 form of a code point up to U+10FFFF; a surrogate's
// value gets the three-byte form it would have, for the callers that keep
// unpaired surrogates.
void AppendUtf8(char32_t codePoint, std::string& out);

}  // namespace glyph
