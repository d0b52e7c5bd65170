/*
 * Converts between UTF-8 and UTF-16 in two ways that share one strict decoder, ReadUtf8, and one
 * encoder, AppendUtf8. The text functions put U+FFFD in place of what cannot be converted, so they
 * lose the original. The file-name functions carry each malformed byte as an escape code unit
 * instead, which Utf16ToFileName turns back into that byte.
 */
#include "base/utf.h"

namespace glyph {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The UTF-8 sequence at s[i]: its code point and length, or a length of 0
// when it is malformed (overlong, a surrogate, past U+10FFFF, cut off),
// with `spans` the bytes up to the fault: the lead byte and the
// continuation bytes read before it.
struct Utf8Sequence {
  char32_t codePoint;
  std::size_t length;
  std::size_t spans;
};

Utf8Sequence ReadUtf8(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {b0, 1, 1};
  // Leads 0xC0 and 0xC1 could only begin overlong forms, so they get -1, as stray continuation
  // bytes do. Bytes from 0xF5 up get 2 here and are turned away by the next test.
  const int extra = b0 >= 0xF0 && b0 < 0xF5 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : -1;
  if (extra < 0 || b0 >= 0xF5) return {0, 0, 1};
  // Keeps the lead byte's payload bits: for E2 82 AC the mask is 0x0F, leaving 2, and the two
  // continuation bytes make it 0x82, then 0x20AC.
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
      // The byte that broke the sequence is not counted, so DecodeOne reads it next as a start of
      // its own: E2 41 gives U+FFFD, then A.
      return {0, 0, static_cast<std::size_t>(k)};
    }
    cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  const auto length = static_cast<std::size_t>(extra) + 1;
  const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || IsSurrogate(cp)) return {0, 0, length};
  return {cp, length, length};
}

// Decodes one UTF-8 sequence at s[i], advancing i; malformed bytes give U+FFFD.
char32_t DecodeOne(std::string_view s, std::size_t& i) {
  const Utf8Sequence sequence = ReadUtf8(s, i);
  i += sequence.spans;
  return sequence.length > 0 ? sequence.codePoint : kReplacement;
}

void AppendUtf16(char32_t cp, std::u16string& out) {
  if (cp >= 0x10000) {
    // U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give the pair
    // D83D DE00.
    out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) AppendUtf16(DecodeOne(utf8, i), out);
  return out;
}

std::u16string FileNameToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Sequence sequence = ReadUtf8(bytes, i);
    if (sequence.length > 0) {
      AppendUtf16(sequence.codePoint, out);
      i += sequence.length;
    } else {
      out.push_back(static_cast<char16_t>(kEscapedByteBase + static_cast<unsigned char>(bytes[i])));
      // Steps one byte, not the whole faulty span, so that no byte is lost: a cut-off E2 82
      // becomes two escapes here but a single U+FFFD in Utf8ToUtf16.
      ++i;
    }
  }
  return out;
}

std::string Utf16ToFileName(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size();) {
    const Utf16Character c = Utf16CharacterAt(utf16, i);
    i += c.length;
    if (IsEscapedByte(c.codePoint)) {
      out.push_back(static_cast<char>(c.codePoint - kEscapedByteBase));
    } else {
      AppendUtf8(c.codePoint, out);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size();) {
    const Utf16Character c = Utf16CharacterAt(utf16, i);
    i += c.length;
    // UTF-8 has no form for a surrogate, and AppendUtf8 would write it as three bytes without
    // checking, so it is replaced first.
    AppendUtf8(IsSurrogate(c.codePoint) ? kReplacement : c.codePoint, out);
  }
  return out;
}

void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | cp >> 6));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | cp >> 12));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | cp >> 18));
    out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace glyph
