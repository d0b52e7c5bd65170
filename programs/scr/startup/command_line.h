#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace glyph {

// The mode letter of the argument text: its second character after upper
// casing, or 0 when the text has fewer than two characters. Only the letters
// a to z are upper-cased; every other character is compared as it stands
// (no other character turns into P, C or S).
char16_t ModeLetter(std::u16string_view arguments);

// Whether the start draws the saver or the preview (mode S or P, or no
// arguments at all), which draw in the screen's real pixels; the settings
// dialog and every other start do not.
bool DrawsSaverOrPreview(std::u16string_view arguments);

// The host window handle of a preview start ("/p 330", "/p:330"): the
// argument text from its fourth character on, read as a decimal number.
// Blanks, tabs and line feeds are skipped wherever they stand; one leading
// sign and a fraction are accepted, and reading stops at the first other
// character. The value is rounded to the nearest integer, halves to even.
//
// A window handle keeps 32 significant bits, and some hosts print it
// unsigned, so values up to 4294967295 are taken as the same 32 bits.
// Nothing is returned for a text without digits, for a value outside
// -2147483648 .. 4294967295, or for 0: none of these names a window.
std::optional<std::int32_t> PreviewHostHandle(std::u16string_view arguments);

}  // namespace glyph
