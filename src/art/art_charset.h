#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace glyph {

// The characters of the art: one fixed single-byte mapping from byte codes
// to characters, used both when the glyphs are measured and when the art is
// printed, so what was measured is what is printed.
//
// The mapping is code page 437 with its graphic forms (U+263A and the rest
// for 0x01-0x1F, U+2302 for 0x7F). It is the same on every system, and its
// shade and block characters (0xB0-0xB2, 0xDB-0xDF) reach far darker tones
// than any letter, which gives the art its widest tone range.
char16_t ArtCharacter(std::uint8_t code);

// The text of art rows (byte codes, rows joined by CR LF) as UTF-16 for
// printing. CR and LF stay line breaks; every other byte becomes its
// ArtCharacter. Art never holds codes below 31, so no art character is
// mistaken for a line break.
std::u16string ArtTextToUtf16(std::string_view art);

}  // namespace glyph
