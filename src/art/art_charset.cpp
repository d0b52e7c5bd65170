#include "art/art_charset.h"

#include <iterator>

namespace glyph {
namespace {

// Code page 437 in its graphic forms. The control range shows the symbols
// the code page prints for those bytes, so every code names a character.
constexpr char16_t kLow[] =
    u"\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr char16_t kHigh[] =
    u"ÇüéâäàåçêëèïîìÄÅ"
    u"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    u"áíóúñÑªº¿⌐¬½¼¡«»"
    u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    u"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩"
    u"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// Both end with the terminating NUL of the literal.
static_assert(std::size(kLow) == 32 + 1 && std::size(kHigh) == 128 + 1);

constexpr char16_t kHouse = u'⌂';  // 0x7F

}  // namespace

char16_t ArtCharacter(std::uint8_t code) {
  if (code < 0x20) return kLow[code];
  if (code == 0x7F) return kHouse;
  if (code < 0x80) return static_cast<char16_t>(code);
  return kHigh[code - 0x80];
}

std::u16string ArtTextToUtf16(std::string_view art) {
  std::u16string text(art.size(), u'\0');
  for (std::size_t i = 0; i < art.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(art[i]);
    text[i] = code == '\r' || code == '\n' ? static_cast<char16_t>(code) : ArtCharacter(code);
  }
  return text;
}

}  // namespace glyph
